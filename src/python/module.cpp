// The velmora extension module: a world loaded from its folder, stepped in
// C++ with the interpreter lock released, its cars and lights read as NumPy
// arrays.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <array>
#include <cstdio>
#include <string_view>

#include "load/file_error.hpp"
#include "sim/car_status.hpp"
#include "world_session.hpp"

namespace py = pybind11;

namespace velmora {
namespace {

using IntArray = py::array_t<int32_t>;

// The car fields that the arrays hold, each read from a car in one pass.
constexpr std::array<std::pair<std::string_view, int32_t CCar::*>, 5> kCarFields = {{
    {"state", &CCar::m_state},
    {"from", &CCar::m_from},
    {"to", &CCar::m_to},
    {"distance", &CCar::m_distance},
    {"turn", &CCar::m_turn},
}};

IntArray NewArray(std::size_t size) {
    return IntArray(static_cast<py::ssize_t>(size));
}

py::dict CarArrays(const CWorldSession& session) {
    const CFleet& cars = session.World().m_cars;
    const auto count = static_cast<std::size_t>(cars.size());
    py::dict result;
    for (const auto& [name, member] : kCarFields) {
        IntArray array = NewArray(count);
        int32_t* data = array.mutable_data();
        for (std::size_t i = 0; i < count; ++i) {
            data[i] = cars[static_cast<int>(i)].*member;
        }
        result[py::str(std::string(name))] = array;
    }
    const std::vector<Explanation> explanations = session.Explanations();
    IntArray reasons = NewArray(count);
    IntArray blockers = NewArray(count);
    for (std::size_t i = 0; i < count; ++i) {
        reasons.mutable_data()[i] = static_cast<int32_t>(explanations[i].reason);
        blockers.mutable_data()[i] = explanations[i].blocker;
    }
    result["reason"] = reasons;
    result["blocker"] = blockers;
    return result;
}

IntArray Phases(const CWorldSession& session) {
    const auto& junctions = session.World().m_junctions;
    IntArray phases = NewArray(junctions.size());
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        phases.mutable_data()[j] = junctions[j].phase;
    }
    return phases;
}

CWorldSession Load(const std::filesystem::path& folder, uint32_t seed, int spawn,
                   bool manualLights) {
    if (spawn < 0) {
        throw std::invalid_argument("spawn must not be negative");
    }
    return CWorldSession({folder, seed, spawn, manualLights});
}

LogLanguage LanguageOf(std::string_view code) {
    if (code == "ru" || code == "en") {
        return code == "ru" ? LogLanguage::kRussian : LogLanguage::kEnglish;
    }
    throw std::invalid_argument("language must be \"ru\" or \"en\", not \"" + std::string(code) +
                                "\"");
}

// The names of a status table, and its entries as (name, sentence, colour)
// with the colour as "#rrggbb".
template <std::size_t N> py::tuple Names(const std::array<StatusEntry, N>& table) {
    py::tuple names(N);
    for (std::size_t i = 0; i < N; ++i) {
        names[i] = std::string(table[i].name);
    }
    return names;
}

template <std::size_t N> py::tuple Entries(const std::array<StatusEntry, N>& table) {
    py::tuple entries(N);
    for (std::size_t i = 0; i < N; ++i) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%06x", table[i].colour & 0xFFFFFFu);
        entries[i] =
            py::make_tuple(std::string(table[i].name), std::string(table[i].sentence), colour);
    }
    return entries;
}

} // namespace
} // namespace velmora

PYBIND11_MODULE(_velmora, m) {
    using velmora::CWorld;
    using velmora::CWorldSession;
    m.doc() = "Velmora's traffic simulation: load a city, step it, read its cars.";
    m.attr("DEFAULT_SEED") = CWorld::kDefaultSeed;
    m.attr("STATES") = velmora::Names(velmora::kStateTable);
    m.attr("REASONS") = velmora::Names(velmora::kReasonTable);
    m.attr("STATE_INFO") = velmora::Entries(velmora::kStateTable);
    m.attr("REASON_INFO") = velmora::Entries(velmora::kReasonTable);
    py::register_exception<velmora::FileError>(m, "FileError");

    py::class_<CWorldSession>(m, "World",
                              R"(A city loaded from its folder (the folder of World.txt).

Make one with World.load(). Cars and junctions are known by their index;
removing a car renumbers the cars behind it.)")
        .def_static("load", &velmora::Load, py::arg("folder"),
                    py::arg("seed") = CWorld::kDefaultSeed, py::arg("spawn") = 0,
                    py::arg("manual_lights") = false,
                    R"(Load the city in `folder` with its nine starting cars.

seed: seeds the turn generator; the same seed gives the same run.
spawn: this many more cars join the way the runner's --spawn adds them, one
    round on every junction before every 14th step.
manual_lights: the lights keep the phases that set_phase() gives them
    instead of following their schedule.
Raises FileError naming the file, the line and what is wrong.)")
        .def("step", &CWorldSession::Step, py::arg("n") = 1,
             py::call_guard<py::gil_scoped_release>(), "Advance the world by `n` steps.")
        .def("add_car", &CWorldSession::AddCar, py::arg("junction"),
             "Add a car at `junction`; it becomes the last car.")
        .def("remove_car", &CWorldSession::RemoveCar, py::arg("car"),
             "Remove car `car`; the cars behind it move down one number.")
        .def(
            "log_text",
            [](const CWorldSession& session, int car, std::string_view language) {
                return session.LogText(car, velmora::LanguageOf(language));
            },
            py::arg("car"), py::arg("language") = "ru",
            "The event log of car `car` in Russian (\"ru\") or English (\"en\"), oldest line "
            "first, lines ending in \"\\r\\n\".")
        .def("cars", &velmora::CarArrays,
             R"(The cars' fields as a dict of int32 NumPy arrays, one element per car:
state (0..7, an index into velmora.STATES), from and to (the junctions of the car's road), distance (pixels
from `from`), turn (0 straight, 1 right, 2 left, -1 back), reason (why the car
does what it does, an index into velmora.REASONS) and blocker (the car in its
way, or -1).)")
        .def("phases", &velmora::Phases,
             "The junctions' light phases as an int32 NumPy array (0..3).")
        .def("set_phase", &CWorldSession::SetPhase, py::arg("junction"), py::arg("phase"),
             "Set the light phase (0..3) of `junction`; needs manual_lights.")
        .def(
            "set_phases",
            [](CWorldSession& session,
               const py::array_t<int32_t, py::array::c_style | py::array::forcecast>& phases) {
                if (phases.ndim() != 1) {
                    throw std::invalid_argument("phases must be a one-dimensional array");
                }
                session.SetPhases(phases.data(), static_cast<std::size_t>(phases.size()));
            },
            py::arg("phases"),
            "Set every junction's phase from a sequence, one per junction; needs manual_lights.")
        .def("dump", &CWorldSession::Dump,
             "The world as the runner's --dump writes it now: one line of JSON.")
        .def(
            "stats",
            [](const CWorldSession& session) {
                return py::module_::import("json").attr("loads")(
                    velmora::SummaryJson(session.Summary()));
            },
            "The run summary as a dict with the fields of the runner's --stats-json.")
        .def("__repr__",
             [](const CWorldSession& s) {
                 return "<velmora.World " + std::to_string(s.World().m_cars.size()) + " cars, " +
                        std::to_string(s.World().m_junctions.size()) + " junctions, step " +
                        std::to_string(s.Steps()) + ">";
             })
        .def_property_readonly(
            "car_count", [](const CWorldSession& s) { return s.World().m_cars.size(); },
            "The number of cars.")
        .def_property_readonly(
            "junction_count", [](const CWorldSession& s) { return s.World().m_junctions.size(); },
            "The number of junctions.")
        .def_property_readonly("step_count", &CWorldSession::Steps,
                               "The steps taken since loading.")
        .def_property_readonly(
            "seed", [](const CWorldSession& s) { return s.World().Seed(); },
            "The seed of the turn generator.")
        .def_property_readonly(
            "manual_lights", [](const CWorldSession& s) { return s.World().ManualLights(); },
            "Whether the lights are set by set_phase() instead of their schedule.");
}
