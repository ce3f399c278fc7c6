#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "import/import_report.hpp"

namespace velmora::osm {

// The report's entries as the import makes its changes, in the order made.
class ChangeLog {
  public:
    explicit ChangeLog(std::vector<std::string> classes) : m_classes(std::move(classes)) {}

    void Add(std::string kind, std::string text, std::vector<int64_t> ways = {},
             std::vector<int64_t> nodes = {});

    // "way 12 (residential)"
    std::string WayName(int64_t way, uint16_t highway) const;
    const std::string& ClassName(uint16_t highway) const { return m_classes[highway]; }

    std::vector<ReportEntry> TakeEntries() { return std::move(m_entries); }

  private:
    std::vector<std::string> m_classes;
    std::vector<ReportEntry> m_entries;
};

// Metres of streets taken away for one reason, summed per way, so that a way
// cut into many pieces still makes one line.
class WayTally {
  public:
    void Add(int64_t way, uint16_t highway, double metres, int64_t node, bool cut = false);
    // One entry per way in id order: "way 12 (residential): 140 m <what>",
    // and " (cut by the box or the file)" for a way with a cut end.
    void WriteTo(ChangeLog& log, const std::string& kind, const std::string& what) const;
    bool Empty() const { return m_ways.empty(); }

  private:
    struct Item {
        uint16_t highway = 0;
        double metres = 0;
        bool cut = false;
        std::vector<int64_t> nodes;
    };
    std::map<int64_t, Item> m_ways;
};

// "18 m", rounded to the metre.
std::string MetresText(double metres);

} // namespace velmora::osm
