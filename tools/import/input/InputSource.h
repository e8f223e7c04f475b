// Opening an input (a file or standard input, gzip undone) and refusing what is not text.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

// An input read as a stream of bytes: path "-" is standard input; gzip-compressed content
// (one or more members) is decompressed as it is read, and a UTF-8 byte order mark skipped.
class InputSource {
public:
    // Opens path. Throws ToolError (exitFileError) when it cannot be opened or read.
    explicit InputSource(const std::string& path);
    // Reads an open stream (owned from here on, closed at the end unless it is standard input).
    InputSource(std::FILE* stream, const std::string& name);
    ~InputSource();
    InputSource(const InputSource&) = delete;
    InputSource& operator=(const InputSource&) = delete;

    // The name for messages: the path, or "standard input".
    const std::string& name() const { return displayName; }
    // True when the content was gzip-compressed.
    bool gzipped() const { return compressed; }
    // The first bytes of the content (up to 64 KiB, fewer for a shorter input), not consumed.
    std::string_view head() const { return std::string_view(pending).substr(pendingStart); }
    // Up to size bytes of content into buffer; 0 at the end. Throws ToolError (exitFileError
    // for a read error, exitBadInput for broken gzip data).
    size_t read(char* buffer, size_t size);
    // Everything not yet read.
    std::string readRest();
    // About how many bytes are still to be read: exact for a plain regular file, 0 when not
    // known (gzip, a pipe).
    size_t sizeLeft() const;

private:
    void start();
    size_t readDecoded(char* buffer, size_t size);
    size_t readRaw(char* buffer, size_t size);

    struct FileCloser {
        void operator()(std::FILE* file) const;  // closes any file but standard input
    };
    std::string displayName;
    std::unique_ptr<std::FILE, FileCloser> file;
    bool compressed = false;
    struct Inflater;
    std::unique_ptr<Inflater> inflater;
    std::string pending;  // decoded bytes read ahead for head()
    size_t pendingStart = 0;
};

// What the head of an input looks like when it is no text the readers take ("UTF-16 text",
// "a zip archive", "binary data", "a web page (HTML)", ...); empty for plain text.
std::string describeNonText(std::string_view head);

// Refuses an input that is not text, naming what it looks like and what is read:
// "FILE: looks like X; ALLOWED". Throws ToolError (exitBadInput).
void refuseNonText(const InputSource& input, const std::string& allowed);

// The whole input as bytes, after refuseNonText. Throws ToolError.
std::string readWholeInput(InputSource& input, const std::string& allowed);

// The first line of content that is not blank, at most 4096 bytes of it: enough to tell the
// formats apart, and no copy of a whole file that is one line (JSON often is).
std::string firstLine(std::string_view content);
