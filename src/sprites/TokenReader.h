// Whitespace-separated tokens of the sequence and sprite-info files, with
// the line each one starts on, for messages.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Tokens are kept in 80-character buffers by the file formats' writers;
// longer ones are refused, not cut.
constexpr size_t MaxTokenLength = 79;
// The largest sequence or sprite-info file read.
constexpr size_t MaxTokenFileBytes = size_t(1) << 20;

class TokenReader {
public:
    explicit TokenReader(std::string_view path);
    ~TokenReader();
    TokenReader(const TokenReader&) = delete;
    TokenReader& operator=(const TokenReader&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    // Why the file did not open ("is a FIFO, not a file").
    const std::string& openError() const { return openError_; }
    // The next token, or false at the end of the file. A token longer than
    // MaxTokenLength is consumed whole, answered cut, with tooLong() true.
    bool next(std::string& token);
    bool tooLong() const { return tooLong_; }
    // Line of the last token, counted from 1.
    int line() const { return tokenLine_; }
    const std::string& path() const { return path_; }
    // "path: line n: text"
    std::string where(const std::string& text) const;

private:
    std::string path_;
    std::string openError_;
    std::FILE* file_ = nullptr;
    int line_ = 1, tokenLine_ = 0;
    bool tooLong_ = false;
};

// A decimal integer token (an optional sign and digits only).
bool parseInteger(const std::string& token, int64_t& value);

// Reads the fields of one record, keeping the first problem: the end of the
// file, a token that is too long or a number that is not one. Reading goes
// on after a problem so that the record is consumed whole.
class RecordFields {
public:
    explicit RecordFields(TokenReader& in) : in_(in) {}
    bool word(std::string& out);
    bool label() {
        std::string ignored;
        return word(ignored);
    }
    bool integer(int64_t& value);
    bool ok() const { return problem_.empty(); }
    bool ended() const { return ended_; }
    // The first problem, with the file and line where it was met.
    const std::string& problem() const { return problem_; }

private:
    void note(const std::string& text) {
        if (problem_.empty()) problem_ = in_.where(text);
    }
    TokenReader& in_;
    bool ended_ = false;
    std::string problem_;
};
