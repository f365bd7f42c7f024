#pragma once
#include <nlohmann/json.hpp>
#include <string>

/// The run report: seed, frames, clocks, levels, service events, log lines, saved values. Every
/// text in it is valid UTF-8 (ill-formed bytes replaced), so writing it cannot fail on its content.
nlohmann::json BuildReport(unsigned long long seed, long frames, double wallSeconds);
/// Writes the report to path. A regular file (or a new one) is written whole to a temporary file
/// beside it and renamed over it, so a reader never sees half a report and a failed write leaves
/// the old one; a FIFO or a device (/dev/stdout) is written directly. Every write, the flush and
/// the close are checked: false, with "cannot write the report to <path>: <reason>", on failure.
bool WriteReport(const std::string& path, const nlohmann::json& report, std::string& error);
/// Prints the report on standard output; false with the reason when it could not be written.
bool PrintReport(const nlohmann::json& report, std::string& error);
/// The report as text (two-space indents, a final newline). Never throws.
std::string ReportText(const nlohmann::json& report);
