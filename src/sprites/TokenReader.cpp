/*
 * Splits a text file into whitespace-separated tokens and turns them into the fields of a record.
 * RecordFields pulls each token through TokenReader::next and keeps the first problem with its
 * line, so a caller can read a whole record and ask ok() once at the end.
 */
#include "sprites/TokenReader.h"

#include <cctype>
#include <cstdint>

#include "platform/files.h"

// Sequence and sprite-info files are a few kilobytes of text: a megabyte
// is more than any needs.
TokenReader::TokenReader(std::string_view path)
    : path_(path), file_(platform::openForReading(path, openError_, MaxTokenFileBytes)) {}

TokenReader::~TokenReader() {
    if (file_) std::fclose(file_);
}

bool TokenReader::next(std::string& token) {
    token.clear();
    tooLong_ = false;
    if (!file_) return false;
    int c;
    while ((c = std::fgetc(file_)) != EOF && std::isspace(c))
        if (c == '\n') ++line_;
    if (c == EOF) return false;
    // Saved before the token is read, because a newline right after it moves line_ on.
    tokenLine_ = line_;
    size_t length = 0;
    do {
        if (++length <= MaxTokenLength) token.push_back(char(c));
    } while ((c = std::fgetc(file_)) != EOF && !std::isspace(c));
    if (c == '\n') ++line_;
    tooLong_ = length > MaxTokenLength;
    return true;
}

std::string TokenReader::where(const std::string& text) const {
    return path_ + ": line " + std::to_string(tokenLine_) + ": " + text;
}

bool parseInteger(const std::string& token, int64_t& value) {
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
    // An empty token or a lone sign is refused. Twelve digits at most keep v far below the int64_t
    // limit, so the 32-bit range check in RecordFields::integer sees the true value.
    if (i == token.size() || token.size() - i > 12) return false;
    int64_t v = 0;
    for (; i < token.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(token[i]))) return false;
        v = v * 10 + (token[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}

bool RecordFields::word(std::string& out) {
    out.clear();
    if (ended_) return false;
    if (!in_.next(out)) {
        ended_ = true;
        note("the file ends inside a record");
        return false;
    }
    // Unlike the end of the file, this leaves ended_ false: the long token is consumed, and the
    // next field starts at the token after it.
    if (in_.tooLong()) {
        note("token \"" + out + "...\" is longer than " + std::to_string(MaxTokenLength) + " characters");
        return false;
    }
    return true;
}

bool RecordFields::integer(int64_t& value) {
    value = 0;
    std::string token;
    if (!word(token)) return false;
    if (!parseInteger(token, value)) {
        note("\"" + token + "\" is not a number");
        value = 0;
        return false;
    }
    if (value < INT32_MIN || value > INT32_MAX) {
        note("number " + token + " is out of range");
        value = 0;
        return false;
    }
    return true;
}
