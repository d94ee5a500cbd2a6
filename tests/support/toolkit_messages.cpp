/*
 * Routes every structured GLib log record through Watch, which keeps each warning and critical in
 * a process-wide list and fails the running gtest on a critical unless its text is the one set
 * aside, then hands the record on to GLib's default writer. Callers note ToolkitMessageCount
 * before some work and pass it to ToolkitMessagesSince afterwards.
 */
#include "tests/support/toolkit_messages.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<std::string>& Reported() {
    static std::vector<std::string> messages;
    return messages;
}

const char* Field(const GLogField* fields, gsize count, const char* key) {
    for (gsize i = 0; i < count; ++i) {
        // Only nul-terminated text fields match, which GLib marks with a negative length; a
        // missing field gives an empty string.
        if (std::strcmp(fields[i].key, key) == 0 && fields[i].length < 0) {
            return static_cast<const char*>(fields[i].value);
        }
    }
    return "";
}

std::string& SetAside() {
    static std::string message;
    return message;
}

GLogWriterOutput Watch(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
    const char* message = Field(fields, count, "MESSAGE");
    // A set-aside critical still has its CRITICAL bit, so it is kept below under the -WARNING:
    // prefix.
    const bool critical = (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR)) != 0 &&
                          (SetAside().empty() || SetAside() != message);
    if (critical || (level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL)) != 0) {
        std::string text = Field(fields, count, "GLIB_DOMAIN");
        text += critical ? "-CRITICAL: " : "-WARNING: ";
        text += message;
        Reported().push_back(text);
        if (critical) ADD_FAILURE() << "the toolkit reported " << text;
    }
    return g_log_writer_default(level, fields, count, nullptr);
}

}  // namespace

void SetAsideCritical(const std::string& message) { SetAside() = message; }

void WatchToolkitMessages() { g_log_set_writer_func(Watch, nullptr, nullptr); }

size_t ToolkitMessageCount() { return Reported().size(); }

std::string ToolkitMessagesSince(size_t mark) {
    std::string text;
    for (size_t i = mark; i < Reported().size(); ++i) text += Reported()[i] + "\n";
    return text;
}
