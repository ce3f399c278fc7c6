/*
 * Keeps the graph as loaded, the commands made on it and the graph they end in, and finds how many
 * commands lead to a given graph by making them again from the start. Recording takes two calls:
 * EditsLeadingTo before the edit, then Add with its answer.
 */
#include "edit/edit_record.hpp"

#include "edit/graph_queries.hpp"

namespace velmora::edit {

void CEditRecord::Start(const std::vector<Junction>& loaded) {
    m_start = loaded;
    m_end = loaded;
    m_commands.clear();
}

int CEditRecord::EditsLeadingTo(const std::vector<Junction>& graph) const {
    // The usual case, at once: the graph as all the edits left it.
    return SameRoads(graph, m_end) ? static_cast<int>(m_commands.size()) : FewestLeadingTo(graph);
}

int CEditRecord::FewestLeadingTo(const std::vector<Junction>& graph) const {
    std::vector<Junction> now = m_start;
    // Compares before each edit, so the earliest match wins: if the third edit restores the loaded
    // graph, the answer is 0, not 3.
    for (std::size_t edits = 0; edits < m_commands.size(); ++edits) {
        if (SameRoads(now, graph)) {
            return static_cast<int>(edits);
        }
        ApplySteps(now, m_commands[edits].Steps());
    }
    return SameRoads(now, graph) ? static_cast<int>(m_commands.size()) : -1;
}

void CEditRecord::Add(int edits, const CRoadEditCommand& command) {
    if (edits < 0) {
        // The graph cannot be made again from the one loaded.
        m_commands.clear();
        m_end = m_start;
        return;
    }
    // With five edits recorded and `edits` 3, the last two go. No graph in between is kept, so the
    // end is made again from the start.
    if (static_cast<std::size_t>(edits) < m_commands.size()) {
        m_commands.erase(m_commands.begin() + edits, m_commands.end());
        m_end = m_start;
        for (const CRoadEditCommand& made : m_commands) {
            ApplySteps(m_end, made.Steps());
        }
    }
    m_commands.push_back(command);
    ApplySteps(m_end, command.Steps());
}

std::unique_ptr<CRoadEditCommand> CEditRecord::Replay(const std::vector<Junction>& graph) const {
    // Edits undone since are left out.
    const int edits = FewestLeadingTo(graph);
    if (edits <= 0) {
        return nullptr;
    }
    std::vector<EditStep> steps;
    // The steps can be joined unchanged, because each command is numbered for the graph that the
    // ones before it leave.
    for (int i = 0; i < edits; ++i) {
        const std::vector<EditStep>& made = m_commands[i].Steps();
        steps.insert(steps.end(), made.begin(), made.end());
    }
    return std::make_unique<CRoadEditCommand>(std::move(steps), "the city's edits made again");
}

} // namespace velmora::edit
