/*
 * Shows the choices of a HardwareConfig in a modal GTK window and hands the edited ones back to
 * it. The ConfigDialog constructor builds the widgets once; after that, show() and read() copy a
 * DialogChoices to and from them, with -1 meaning no selection on both sides. runConfigDialog
 * loops over the dialog's responses, leaving the checks and the file to HardwareConfig. The window
 * owns its widgets, so the raw pointers kept beside it are valid only as long as it lives.
 */
#include "config_tool/ConfigDialog.h"

#include <gtk/gtk.h>

#include <iostream>
#include <memory>
#include <vector>

#include "config_tool/CommandLine.h"
#include "settings/Version.h"

namespace {

// GTK's predefined responses are negative, so a positive number cannot collide with them.
constexpr int ResponseDefault = 1;
// Rigset's own icon once it is installed; the theme's game-controller icon
// when run from the build folder.
const char* iconName() {
    return gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), "rigset") ? "rigset" : "input-gaming";
}

// GTK keeps its own reference to a top-level window, so it has to be destroyed rather than just
// unreferenced; its children go with it.
struct WidgetDestroyer {
    void operator()(GtkWidget* w) const { gtk_widget_destroy(w); }
};
using WidgetPtr = std::unique_ptr<GtkWidget, WidgetDestroyer>;

// A radio group that can show no selection: GTK always keeps one button of
// a group active, so a hidden extra button stands for "none".
struct RadioGroup {
    // These pointers are borrowed: box holds the buttons, and the window holds box once it is
    // packed.
    GtkWidget* box = nullptr;
    GtkWidget* none = nullptr;
    std::vector<GtkWidget*> buttons;

    // Activating one button makes GTK release the others, so a single call is enough. Clearing the
    // active button directly would not work, hence the switch to none for an index out of range.
    void show(int32_t choice) const {
        const bool valid = choice >= 0 && choice < int32_t(buttons.size());
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(valid ? buttons[size_t(choice)] : none), TRUE);
    }
    // The hidden button is not in the vector, so when it is the active one the loop finds nothing
    // and the result is NoChoice, the same value show() was given.
    int32_t read() const {
        for (size_t i = 0; i < buttons.size(); ++i)
            if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(buttons[i]))) return int32_t(i);
        return NoChoice;
    }
};

// The child must not have a parent yet. The frame takes it over, and the caller must pack the
// returned frame in turn.
GtkWidget* frame(const char* label, GtkWidget* child) {
    GtkWidget* f = gtk_frame_new(label);
    gtk_container_set_border_width(GTK_CONTAINER(child), 6);
    gtk_container_add(GTK_CONTAINER(f), child);
    return f;
}

// Passing nullptr starts a new group whose first button is active, so a fresh group reads as
// NoChoice until show() is called. Buttons are stored in the order of texts, which makes their
// position the choice index.
RadioGroup radioGroup(std::span<const char* const> texts, GtkOrientation orientation) {
    RadioGroup group;
    group.box = gtk_box_new(orientation, orientation == GTK_ORIENTATION_VERTICAL ? 4 : 24);
    group.none = gtk_radio_button_new(nullptr);
    // Without this, the gtk_widget_show_all at the end of the constructor would reveal the extra
    // button.
    gtk_widget_set_no_show_all(group.none, TRUE);
    gtk_box_pack_start(GTK_BOX(group.box), group.none, FALSE, FALSE, 0);
    for (const char* text : texts) {
        GtkWidget* b = gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(group.none), text);
        gtk_box_pack_start(GTK_BOX(group.box), b, FALSE, FALSE, 0);
        group.buttons.push_back(b);
    }
    return group;
}

// Entries keep the order of texts, so GTK's active index is the choice index. A new list has
// nothing selected, which GTK reports as -1, equal to NoChoice.
GtkWidget* dropDown(std::span<const char* const> texts) {
    GtkWidget* combo = gtk_combo_box_text_new();
    for (const char* text : texts) gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo), text);
    gtk_widget_set_hexpand(combo, TRUE);
    return combo;
}

// Blocks until the box is answered or closed, then destroys it on return. Texts go through "%s" so
// that a percent sign in them, for instance in a file name, is not taken as a format.
void showMessage(GtkWindow* parent, GtkMessageType type, const char* title, const char* text,
                 const char* secondary = nullptr) {
    WidgetPtr box(gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                         type, GTK_BUTTONS_NONE, "%s", text));
    // Our own "OK", not GTK's stock button, so no locale renames it.
    gtk_dialog_add_button(GTK_DIALOG(box.get()), "OK", GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(box.get()), GTK_RESPONSE_OK);
    if (secondary) gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(box.get()), "%s", secondary);
    gtk_window_set_title(GTK_WINDOW(box.get()), title);
    gtk_dialog_run(GTK_DIALOG(box.get()));
}

// The parameters follow GTK's "activate" signal: the emitting item first, then the pointer given
// to g_signal_connect, here the dialog window.
void showAbout(GtkMenuItem*, gpointer window) {
    showMessage(GTK_WINDOW(window), GTK_MESSAGE_INFO, "About Rigset", "Rigset", "Version " VARNAK_VERSION);
}

class ConfigDialog {
public:
    ConfigDialog();
    GtkDialog* dialog() const { return GTK_DIALOG(window_.get()); }
    void show(const DialogChoices& c) const;
    DialogChoices read() const;

private:
    GtkWidget* controllerGroup();
    GtkWidget* titleBar();

    WidgetPtr window_;
    RadioGroup render_, mmx_, fx_, sound_;
    // Filled by controllerGroup() during construction; show() and read() use them without a null
    // check.
    GtkWidget *key1_ = nullptr, *joy1_ = nullptr, *key2_ = nullptr, *joy2_ = nullptr;
};

// Only lays out the widgets; nothing is selected until show() is called. window_ is created in the
// initialiser list because titleBar() already needs it.
ConfigDialog::ConfigDialog() : window_(gtk_dialog_new()) {
    GtkWindow* window = GTK_WINDOW(window_.get());
    gtk_window_set_title(window, "Hardware Configuration");
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_icon_name(window, iconName());
    // A custom title bar has to be set before the window is first shown.
    gtk_window_set_titlebar(window, titleBar());

    GtkWidget* content = gtk_box_new(GTK_ORIENTATION_VERTICAL, 10);
    gtk_container_set_border_width(GTK_CONTAINER(content), 10);

    GtkWidget* top = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 10);
    gtk_box_set_homogeneous(GTK_BOX(top), TRUE);
    render_ = radioGroup(RenderTexts, GTK_ORIENTATION_VERTICAL);
    mmx_ = radioGroup(MmxTexts, GTK_ORIENTATION_VERTICAL);
    fx_ = radioGroup(FxTexts, GTK_ORIENTATION_VERTICAL);
    gtk_box_pack_start(GTK_BOX(top), frame("Sprite Rendering Mode", render_.box), TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(top), frame("Use MMX Technology", mmx_.box), TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(top), frame("FX Level", fx_.box), TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(content), top, FALSE, FALSE, 0);

    gtk_box_pack_start(GTK_BOX(content), controllerGroup(), FALSE, FALSE, 0);

    sound_ = radioGroup(SoundTexts, GTK_ORIENTATION_HORIZONTAL);
    gtk_box_pack_start(GTK_BOX(content), frame("Sound Effect", sound_.box), FALSE, FALSE, 0);

    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(dialog())), content, TRUE, TRUE, 0);

    gtk_dialog_add_button(dialog(), "DEFAULT", ResponseDefault);
    gtk_dialog_add_button(dialog(), "OK", GTK_RESPONSE_OK);
    gtk_dialog_add_button(dialog(), "CANCEL", GTK_RESPONSE_CANCEL);
    gtk_dialog_set_default_response(dialog(), GTK_RESPONSE_OK);
    gtk_style_context_add_class(gtk_widget_get_style_context(gtk_dialog_get_widget_for_response(dialog(), GTK_RESPONSE_OK)),
                                "suggested-action");
    // The button row is reached as the parent of the OK button, so this must come after the
    // buttons are added.
    GtkWidget* actions = gtk_widget_get_parent(gtk_dialog_get_widget_for_response(dialog(), GTK_RESPONSE_OK));
    gtk_container_set_border_width(GTK_CONTAINER(actions), 6);

    // Covers only the content. gtk_dialog_run shows the window itself, and titleBar() shows its
    // own widgets.
    gtk_widget_show_all(content);
}

// Besides returning the frame, this sets the four list pointers of the class.
GtkWidget* ConfigDialog::controllerGroup() {
    GtkWidget* players = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 10);
    gtk_box_set_homogeneous(GTK_BOX(players), TRUE);
    // Indexed by player, then row: lists[1][0] is key2_. Row 0 is the keyboard and row 1 the
    // joystick, matching labels below.
    GtkWidget** lists[2][2] = {{&key1_, &joy1_}, {&key2_, &joy2_}};
    const char* names[2] = {"Player1", "Player2"};
    for (int p = 0; p < 2; ++p) {
        GtkWidget* grid = gtk_grid_new();
        gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
        gtk_grid_set_column_spacing(GTK_GRID(grid), 8);
        *lists[p][0] = dropDown(KeyboardTexts);
        *lists[p][1] = dropDown(JoystickTexts);
        const char* labels[2] = {"Keyboard", "Joystick"};
        for (int row = 0; row < 2; ++row) {
            GtkWidget* label = gtk_label_new(labels[row]);
            gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
            gtk_grid_attach(GTK_GRID(grid), label, 0, row, 1, 1);
            gtk_grid_attach(GTK_GRID(grid), *lists[p][row], 1, row, 1, 1);
        }
        gtk_box_pack_start(GTK_BOX(players), frame(names[p], grid), TRUE, TRUE, 0);
    }
    return frame("Controller", players);
}

// GTK offers an application's own window menu as the menu button of the
// title bar; "About" lives there.
GtkWidget* ConfigDialog::titleBar() {
    GtkWidget* bar = gtk_header_bar_new();
    gtk_header_bar_set_title(GTK_HEADER_BAR(bar), "Hardware Configuration");
    gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(bar), TRUE);

    GtkWidget* menu = gtk_menu_new();
    GtkWidget* about = gtk_menu_item_new_with_label("About Rigset...");
    g_signal_connect(about, "activate", G_CALLBACK(showAbout), window_.get());
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), about);
    // The menu is not a child of the bar, so showing the bar would not reach its items. On a menu
    // this call shows the items without popping it up.
    gtk_widget_show_all(menu);

    GtkWidget* button = gtk_menu_button_new();
    gtk_button_set_image(GTK_BUTTON(button), gtk_image_new_from_icon_name("open-menu-symbolic", GTK_ICON_SIZE_MENU));
    gtk_widget_set_tooltip_text(button, "Menu");
    gtk_menu_button_set_popup(GTK_MENU_BUTTON(button), menu);
    gtk_header_bar_pack_end(GTK_HEADER_BAR(bar), button);
    gtk_widget_show_all(bar);
    return bar;
}

// Index -1 clears a drop-down list, so NoChoice needs no special case here; the radio groups
// handle it themselves.
void ConfigDialog::show(const DialogChoices& c) const {
    render_.show(c.renderChoice);
    mmx_.show(c.mmxChoice);
    fx_.show(c.fxChoice);
    sound_.show(c.soundChoice);
    gtk_combo_box_set_active(GTK_COMBO_BOX(key1_), c.keyChoice1);
    gtk_combo_box_set_active(GTK_COMBO_BOX(joy1_), c.joyChoice1);
    gtk_combo_box_set_active(GTK_COMBO_BOX(key2_), c.keyChoice2);
    gtk_combo_box_set_active(GTK_COMBO_BOX(joy2_), c.joyChoice2);
}

DialogChoices ConfigDialog::read() const {
    DialogChoices c;
    c.renderChoice = render_.read();
    c.mmxChoice = mmx_.read();
    c.fxChoice = fx_.read();
    c.soundChoice = sound_.read();
    c.keyChoice1 = gtk_combo_box_get_active(GTK_COMBO_BOX(key1_));
    c.joyChoice1 = gtk_combo_box_get_active(GTK_COMBO_BOX(joy1_));
    c.keyChoice2 = gtk_combo_box_get_active(GTK_COMBO_BOX(key2_));
    c.joyChoice2 = gtk_combo_box_get_active(GTK_COMBO_BOX(joy2_));
    return c;
}

}  // namespace

// config must already be opened, since its choices are shown at once. Any read problem is reported
// before the loop starts, with the fallback choices already in the widgets.
int runConfigDialog(HardwareConfig& config) {
    gtk_window_set_default_icon_name(iconName());
    ConfigDialog view;
    view.show(config.choices());
    if (!config.readProblem().empty())
        showMessage(GTK_WINDOW(view.dialog()), GTK_MESSAGE_WARNING, "Rigset", "The settings file cannot be read.",
                    config.readProblem().c_str());
    for (;;) {
        const int response = gtk_dialog_run(view.dialog());
        // Changes memory and widgets only, so CANCEL after DEFAULT leaves the file as it was.
        if (response == ResponseDefault) {
            config.restoreDefaults();
            view.show(config.choices());
            continue;
        }
        // "CANCEL", Escape and the close box all end here without writing.
        if (response != GTK_RESPONSE_OK) return ExitOk;

        DialogChoices shown = view.read();
        const HardwareConfig::Outcome outcome = config.confirm(shown);
        if (outcome.verdict != Verdict::Accepted) {
            // The window stays open with the user's selections. shown is dropped, and the next OK
            // reads the widgets afresh.
            showMessage(GTK_WINDOW(view.dialog()), GTK_MESSAGE_WARNING, "Rigset", verdictMessage(outcome.verdict));
            continue;
        }
        // confirm() may have changed shown, turning the effects to "No FX" for "Use DDraw Blt", so
        // the widgets are brought into line.
        view.show(shown);
        if (!outcome.written) {
            std::cerr << "rigset: cannot write " << config.fileName() << '\n';
            return ExitRefused;
        }
        return ExitOk;
    }
}
