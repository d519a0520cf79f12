// Linked into every program of a sanitizer build only. dlclose does
// nothing here, so each library loaded at run time stays mapped until the
// process ends, when LeakSanitizer makes its report: a library unloaded
// before then (SDL unloads Mesa's GL driver with its window) would show as
// frames of no known module, which no suppression can name.
extern "C" int dlclose(void*) { return 0; }
