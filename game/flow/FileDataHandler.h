#pragma once
// Reads and writes one record as a compact JSON file at a fixed path. Every failure is logged
// and swallowed: the caller simply gets no record, and the game goes on.
// Writes replace the file atomically, so a crash mid-save leaves the last record whole; a file
// that could not be read as a record is moved aside ("<name>.damaged", then ".damaged.1", ...)
// before a save replaces it. Only a regular file of at most MAX_BYTES is read, and nothing is
// written through a directory that is a symbolic link.
// The write itself happens on the context's BackgroundWriter, beside the frame; a handler
// belongs to the engine context it was made in and must not outlive it.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/DamagedFile.h"
#include "engine/storage/FlatJsonWriter.h"
#include "engine/storage/JsonFieldReader.h"
#include "engine/storage/JsonFieldWriter.h"

namespace jetline {

class FileDataHandler {
public:
    static constexpr const char* LOAD_ERROR = "Error occurred when tryng to loada data from file: ";
    static constexpr const char* SAVE_ERROR = "Error occurred when tryng to save data to file: ";
    static constexpr const char* DAMAGED_SUFFIX = engine::DamagedFile::SUFFIX;
    static constexpr const char* SET_ASIDE_ERROR = "Could not keep the damaged file {} aside ({}); this save replaces it.";
    static constexpr const char* LINKED_DIRECTORY_ERROR =
        "IOException: the directory is a symbolic link; nothing is written through it. Replace it with a folder.";
    // A save is a few dozen bytes; anything far larger is not one.
    static constexpr std::size_t MAX_BYTES = 64 * 1024;
    // Room for the game's record with every number at its longest, kept from the start.
    static constexpr std::size_t TEXT_ROOM = 256;
    // Temporary files older than this were left by a run that was killed mid-save.
    static constexpr std::chrono::minutes STALE_TEMPORARY_AGE{10};

    FileDataHandler(std::string dirPath, std::string fileName);

    // No record for a missing or empty file (silently) or a damaged one (with the load message).
    template <class T>
    std::optional<T> Load() {
        auto document = ReadDocument();
        if (!document) return std::nullopt;
        T record;
        engine::JsonFieldReader reader(*document, nullptr, nullptr);
        reader.SetRequireAll(true);
        record.VisitFields(reader);
        reader.CheckUnknownMembers();
        std::string problem = reader.Ok() ? std::string() : reader.Error();
        if constexpr (requires { record.IsValid(); }) {
            if (problem.empty() && !record.IsValid()) problem = "the record holds a value the game never writes";
        }
        if (!problem.empty()) {
            ReportDamaged(problem);
            return std::nullopt;
        }
        return record;
    }

    // Every coin saves: a flat record is written into the handler's own buffer, so a save in
    // play allocates nothing; any other record goes through a JSON document.
    template <class T>
    void Save(T data) {
        engine::FlatJsonWriter flat(_text);
        data.VisitFields(flat);
        if (!flat.Finish()) {
            nlohmann::ordered_json document = nlohmann::ordered_json::object();
            engine::JsonFieldWriter writer(document, nullptr, nullptr);
            data.VisitFields(writer);
            _text = document.dump();
        }
        Write(_text);
    }

    const std::string& FullPath() const { return _fullPath; }
    // Returns once every save handed over is on disk (or reported as failed).
    void Flush() { _writer->Flush(); }

    // Removes the temporary files that killed runs left beside the file (see STALE_TEMPORARY_AGE).
    void RemoveStaleTemporaries() const;

private:
    std::optional<nlohmann::ordered_json> ReadDocument();
    void ReportDamaged(const std::string& description);
    void Write(const std::string& text);
    bool DirectoryIsLink() const { return IsLink(_dirPath); }
    // What the writer does with each save, beside the frame: false with the line to log.
    static bool WriteFile(const std::string& dirPath, engine::AtomicFile::Destination& destination,
                          std::string_view text, std::string& line);
    static bool IsLink(const std::string& dirPath);
    static bool MakeDirectory(const std::string& dirPath, const std::string& fullPath, std::string& line);

    std::string _dirPath;
    std::string _fileName;
    std::string _fullPath;
    engine::BackgroundWriter* _writer;
    engine::BackgroundWriter::File* _file;
    std::string _text;  // the record being saved, its room kept between saves
    engine::DamagedFile _damaged;
};

}  // namespace jetline
