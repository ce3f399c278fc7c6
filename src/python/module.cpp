// The velmora extension module: a world loaded from its folder, stepped in
// C++ with the interpreter lock released, its cars and lights read as NumPy
// arrays. Each world has a lock of its own, held by every call, so that
// Python threads may share a world.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <utility>

#include "load/file_error.hpp"
#include "sim/car_status.hpp"
#include "sim/junction_measures.hpp"
#include "velmora/version.hpp"
#include "world_session.hpp"

#ifdef VELMORA_PYTHON_QT
#include "frame.hpp"
#include "import_osm.hpp"
#endif

namespace py = pybind11;

namespace velmora {
namespace {

using IntArray = py::array_t<int32_t>;

// How long a step() runs without the interpreter before it looks for a
// signal: Ctrl+C ends even a run of 2**40 steps at once.
constexpr std::chrono::milliseconds kSignalCheckPeriod{50};

// A world's lock, held for one call. It is waited for with the interpreter
// lock released: a thread that waits for the world then never keeps the
// thread that holds it (a step between its chunks) from the interpreter.
class CWorldLock {
  public:
    // Tries the mutex first, so a call that finds the world free pays nothing for giving up and
    // retaking the interpreter lock.
    explicit CWorldLock(const CWorldSession& session) : m_lock(session.Mutex(), std::try_to_lock) {
        if (!m_lock.owns_lock()) {
            // `release` outlives the wait and retakes the interpreter lock at the closing brace,
            // with the world's lock already held. That order cannot deadlock, because a thread
            // that finds the world taken gives up the interpreter lock before it waits. Waiting
            // with it held would block a Step() that needs it back between two chunks.
            py::gil_scoped_release release;
            m_lock.lock();
        }
    }

  private:
    std::unique_lock<std::mutex> m_lock;
};

// A method of the session, called with the world's lock held.
template <typename Result, typename... Args> auto Locked(Result (CWorldSession::*method)(Args...)) {
    // The lambda takes the method's own parameter types, from which pybind11 derives the Python
    // signature. Its deduced return type drops references, so the value is made while the lock is
    // held and converted to a Python object after the lock has gone.
    return [method](CWorldSession& session, Args... args) {
        CWorldLock lock(session);
        return (session.*method)(args...);
    };
}

// A pointer to a const method has a type of its own that the overload above does not match. The
// session is const here too, so read-only methods such as Dump and Steps bind through this one.
template <typename Result, typename... Args>
auto Locked(Result (CWorldSession::*method)(Args...) const) {
    return [method](const CWorldSession& session, Args... args) {
        CWorldLock lock(session);
        return (session.*method)(args...);
    };
}

// A function of the session, called with the world's lock held.
template <typename Result> auto WithLock(Result (*function)(const CWorldSession&)) {
    // The function runs with both locks held: the world's, and the interpreter's, which CWorldLock
    // has taken back by the time it returns. It may therefore create Python objects while it reads
    // the world.
    return [function](const CWorldSession& session) {
        CWorldLock lock(session);
        return function(session);
    };
}

// Steps in chunks without the interpreter, and between chunks lets Python
// run its signal handlers: a KeyboardInterrupt leaves the world at a whole
// step.
void Step(CWorldSession& session, int64_t count) {
    // Checked before the lock is taken, so a bad count is refused without waiting for another
    // thread. A count of 0 passes, and the loop then does nothing.
    if (count < 0) {
        throw std::invalid_argument("n must not be negative, not " + std::to_string(count));
    }
    // Held over all the chunks, not for each one: other threads may run Python between chunks, but
    // none of them can read or change this world until the whole run ends.
    CWorldLock lock(session);
    while (count > 0) {
        {
            py::gil_scoped_release release;
            // StepFor returns the steps it took, which may be fewer than asked when the period
            // runs out. With a count of 100 and returns of 60 and 40, the loop runs twice and ends
            // at 0.
            count -= session.StepFor(count, kSignalCheckPeriod);
        }
        // Needs the interpreter lock, so it stands outside the block that releases it. A non-zero
        // result means a handler has set a Python exception, which error_already_set carries to
        // the caller. The steps already taken stay, and as the check also follows the last chunk,
        // even a finished run can end in an exception.
        if (PyErr_CheckSignals() != 0) {
            throw py::error_already_set();
        }
    }
}

// The phase of one element, refused unless it is one of 0..3 as it stands:
// no cast may turn 2**32 + 3 into 3 or 1.7 into 1.
template <typename Number> int32_t PhaseOf(Number value) {
    // Floating values need a test for a fraction as well as for the range. Integers take the other
    // branch, where std::cmp_less and std::cmp_greater compare by mathematical value whatever the
    // signedness: the uint64_t 2**64 - 1 counts as too large, not as -1.
    if constexpr (std::is_floating_point_v<Number>) {
        // Formatted by Python, so the message shows 1.7 as the caller would write it;
        // std::to_string would give 1.700000.
        const std::string text = py::str(py::float_(value));
        // Also refuses NaN, which differs from everything, its own truncation included. The range
        // test below would let NaN through, since both of its comparisons are false. An infinity
        // equals its truncation and is caught by the range test instead.
        if (std::trunc(value) != value) {
            throw std::invalid_argument("phase " + text + " is not a whole number");
        }
        if (value < 0 || value > 3) {
            throw std::invalid_argument("phase " + text + " is not one of 0..3");
        }
    } else if (std::cmp_less(value, 0) || std::cmp_greater(value, 3)) {
        throw std::invalid_argument("phase " + std::to_string(value) + " is not one of 0..3");
    }
    // Only the values 0, 1, 2 and 3 arrive here, so the narrowing loses nothing.
    return static_cast<int32_t>(value);
}

// Converts the array to one wide element type before PhaseOf checks each value. The caller picks a
// `Number` of the same kind as the elements; int64_t for an array of floats would cut 1.7 to 1
// before the check could see it.
template <typename Number> std::vector<int32_t> PhasesAs(const py::array& values) {
    // c_style asks for contiguous elements, which the plain indexing of data() below relies on. A
    // slice such as a[::2] of [0, 9, 2, 9] is copied to [0, 2]; read in place, it would give 0 and
    // 9.
    const auto numbers = py::array_t<Number, py::array::c_style | py::array::forcecast>(values);
    std::vector<int32_t> phases;
    phases.reserve(static_cast<std::size_t>(numbers.size()));
    for (py::ssize_t i = 0; i < numbers.size(); ++i) {
        phases.push_back(PhaseOf(numbers.data()[i]));
    }
    return phases;
}

// What an array that holds no numbers holds, in words.
std::string KindName(const py::dtype& type) {
    // Called for the kinds that PhasesOf turns away, so the integer and float kinds have no case
    // here.
    switch (type.kind()) {
    case 'b':
        return "true and false";
    case 'U':
    case 'S':
        return "text";
    case 'O':
        // NumPy falls back to Python objects for integers that fit no 64-bit type, such as 2**70,
        // hence the hint in the message.
        return "Python objects (numbers too large?)";
    case 'c':
        return "complex numbers";
    default:
        return std::string(py::str(py::handle(type))) + " values";
    }
}

// The phases of a sequence or an array, read by the kind of its elements.
std::vector<int32_t> PhasesOf(const py::handle& sequence) {
    // ensure() returns an empty array and clears the Python error when the conversion fails, so
    // the caller gets the message below instead of NumPy's.
    const auto values = py::array::ensure(sequence);
    if (!values) {
        throw std::invalid_argument("phases must be a sequence of whole numbers 0..3");
    }
    // A bare number becomes an array of no dimensions and a nested list one of two; both are
    // refused here.
    if (values.ndim() != 1) {
        throw std::invalid_argument("phases must be a one-dimensional array");
    }
    // Each kind goes to its widest usual type, so int8 and int32 arrays share one path. Booleans
    // have a kind of their own and are refused, though True would cast to 1. An empty list arrives
    // as float64 and yields no phases.
    switch (values.dtype().kind()) {
    case 'i':
        return PhasesAs<int64_t>(values);
    case 'u':
        return PhasesAs<uint64_t>(values);
    case 'f':
        return PhasesAs<double>(values);
    default:
        throw std::invalid_argument("phases must be whole numbers 0..3, not " +
                                    KindName(values.dtype()));
    }
}

// The car fields that the arrays hold, each read from a car in one pass.
constexpr std::array<std::pair<std::string_view, int32_t CCar::*>, 5> kCarFields = {{
    {"state", &CCar::m_state},
    {"from", &CCar::m_from},
    {"to", &CCar::m_to},
    {"distance", &CCar::m_distance},
    {"turn", &CCar::m_turn},
}};

// The elements are uninitialised, so the caller must write every one before the array reaches
// Python.
IntArray NewArray(std::size_t size) {
    return IntArray(static_cast<py::ssize_t>(size));
}

// Builds one array per field, all under the single lock that WithLock holds, so that element i
// means the same car in each. The arrays are copies: later steps do not change them, and writing
// to them from Python does not change the world.
py::dict CarArrays(const CWorldSession& session) {
    const CFleet& cars = session.World().m_cars;
    const auto count = static_cast<std::size_t>(cars.size());
    py::dict result;
    for (const auto& [name, member] : kCarFields) {
        IntArray array = NewArray(count);
        // Fetched once per field, because mutable_data() checks on each call that the array is
        // writable.
        int32_t* data = array.mutable_data();
        for (std::size_t i = 0; i < count; ++i) {
            // `member` is a pointer to a CCar field, so this one loop serves the whole table. A
            // further int32_t field needs only a new row in kCarFields.
            data[i] = cars[static_cast<int>(i)].*member;
        }
        result[py::str(std::string(name))] = array;
    }
    // Taken once for all cars. The loop below relies on at least `count` entries, in the order of
    // the car numbers.
    const std::vector<Explanation> explanations = session.Explanations();
    IntArray reasons = NewArray(count);
    IntArray blockers = NewArray(count);
    for (std::size_t i = 0; i < count; ++i) {
        reasons.mutable_data()[i] = static_cast<int32_t>(explanations[i].reason);
        blockers.mutable_data()[i] = explanations[i].blocker;
    }
    result["reason"] = reasons;
    result["blocker"] = blockers;
    // The ids need 64 bits, so they cannot go through NewArray and get an array type of their own.
    py::array_t<int64_t> ids(static_cast<py::ssize_t>(count));
    // Copies the whole range of Ids() with no check against `count`, so the fleet must hold
    // exactly one id per car.
    std::copy(cars.Ids().begin(), cars.Ids().end(), ids.mutable_data());
    result["id"] = ids;
    return result;
}

// Element j belongs to junction j. Junctions without a light have an element too, which keeps the
// indexes equal to those set_phase() takes.
IntArray Phases(const CWorldSession& session) {
    const auto& junctions = session.World().m_junctions;
    IntArray phases = NewArray(junctions.size());
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        phases.mutable_data()[j] = junctions[j].phase;
    }
    return phases;
}

// queues[j][h]: the cars queued for junction j arriving heading h, now.
py::array_t<int32_t> Queues(const CWorldSession& session) {
    const CWorld& world = session.World();
    // Counted afresh from the cars on each call, so it does not depend on the world having been
    // loaded with measures.
    const auto queues = QueuesNow(world.m_cars, world.m_junctions.size());
    py::array_t<int32_t> result({static_cast<py::ssize_t>(queues.size()), py::ssize_t{4}});
    // Checks once that the array is writable and has two dimensions, then indexes without bounds
    // checks. The loops must therefore stay within the shape given above, whose second extent is
    // the 4 of the inner loop.
    auto out = result.mutable_unchecked<2>();
    for (std::size_t j = 0; j < queues.size(); ++j) {
        for (std::size_t h = 0; h < 4; ++h) {
            out(static_cast<py::ssize_t>(j), static_cast<py::ssize_t>(h)) = queues[j][h];
        }
    }
    return result;
}

// The junctions with a light to show whose phase is set from outside.
IntArray ManualJunctions(const CWorldSession& session) {
    const CWorld& world = session.World();
    // Collected in a vector first, because the array's size must be known when it is made and the
    // number of matches is not.
    std::vector<int32_t> manual;
    for (std::size_t j = 0; j < world.m_junctions.size(); ++j) {
        // Both tests are needed: kind -1 marks a junction with no light to show, and LightIsManual
        // is asked per junction because a signal plan can make some lights manual and leave others
        // automatic.
        if (world.m_junctions[j].kind != -1 && world.LightIsManual(static_cast<int>(j))) {
            manual.push_back(static_cast<int32_t>(j));
        }
    }
    IntArray result = NewArray(manual.size());
    std::copy(manual.begin(), manual.end(), result.mutable_data());
    return result;
}

// The unique_ptr hands the session to pybind11, which destroys it together with its Python object.
// The same holds for Load below.
std::unique_ptr<CWorldSession> LoadState(const std::filesystem::path& snapshot, bool manualLights,
                                         bool measures) {
    return std::make_unique<CWorldSession>(CWorldSession::Saved{snapshot, manualLights, measures});
}

std::unique_ptr<CWorldSession> Load(const std::filesystem::path& folder, uint32_t seed, int spawn,
                                    bool manualLights, bool measures) {
    // `spawn` is signed so that -1 gets as far as this test and its clear message. The test comes
    // before the session is built, so no file is read for a bad value.
    if (spawn < 0) {
        throw std::invalid_argument("spawn must not be negative");
    }
    return std::make_unique<CWorldSession>(
        CWorldSession::Options{folder, seed, spawn, manualLights, measures});
}

// Matches the two codes exactly, so "RU" and an empty string are refused with the message below.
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
        // Room for '#', six digits and the closing zero: 8 characters.
        char colour[8];
        // The mask drops everything above the low 24 bits, so the text cannot outgrow the buffer,
        // and %06x pads with zeros: 0xFF00A0FF becomes "#00a0ff".
        std::snprintf(colour, sizeof colour, "#%06x", table[i].colour & 0xFFFFFFu);
        // make_tuple turns `colour` into a Python string at once, so the buffer can be reused on
        // the next pass.
        entries[i] =
            py::make_tuple(std::string(table[i].name), std::string(table[i].sentence), colour);
    }
    return entries;
}

} // namespace
} // namespace velmora

// Runs when Python first imports the module. The name `_velmora` must match the file name of the
// built extension, or the import does not find its entry point.
PYBIND11_MODULE(_velmora, m) {
    using velmora::CWorld;
    using velmora::CWorldSession;
    m.doc() = "Velmora's traffic simulation: load a city, step it, read its cars.";
    m.attr("__version__") = std::string(velmora::kVersion);
    m.attr("DEFAULT_SEED") = CWorld::kDefaultSeed;
    // The names and the longer entries below come from the same tables, so index i means the same
    // status in STATES and STATE_INFO, and likewise for the reasons and the measures.
    m.attr("STATES") = velmora::Names(velmora::kStateTable);
    m.attr("REASONS") = velmora::Names(velmora::kReasonTable);
    m.attr("STATE_INFO") = velmora::Entries(velmora::kStateTable);
    m.attr("REASON_INFO") = velmora::Entries(velmora::kReasonTable);
    m.attr("MEASURES") = velmora::Names(velmora::kMeasureTable);
    m.attr("MEASURE_INFO") = velmora::Entries(velmora::kMeasureTable);
    // From here on a velmora::FileError leaving a bound function reaches Python as this exception
    // class. The std::invalid_argument thrown above needs no registration: pybind11 turns it into
    // ValueError.
    py::register_exception<velmora::FileError>(m, "FileError");
#ifdef VELMORA_PYTHON_QT
    // Compiled in only with VELMORA_PYTHON_QT, as is World.frame at the end. In other builds the
    // names are absent, so hasattr() tells the two apart.
    velmora::AddImportOsm(m);
#endif

    // No constructor is bound, so calling World() from Python raises TypeError, and load() and
    // load_state() are the ways to get one. The class object is kept in `world` so that frame()
    // can be added after the chain.
    auto world =
        py::class_<CWorldSession>(m, "World",
                                  R"(A city loaded from its folder (the folder of World.txt).

Make one with World.load(). Cars and junctions are known by their index;
removing a car renumbers the cars behind it.)")
            .def_static("load", &velmora::Load, py::arg("folder"),
                        py::arg("seed") = CWorld::kDefaultSeed, py::arg("spawn") = 0,
                        py::arg("manual_lights") = false, py::arg("measures") = false,
                        R"(Load the city in `folder` with its nine starting cars.

seed: seeds the turn generator; the same seed gives the same run.
spawn: this many more cars join the way the runner's --spawn adds them, one
    round on every junction before every 14th step.
manual_lights: the lights keep the phases that set_phase() gives them
    instead of following their schedule.
measures: every step measures each junction and the city (see measures()).
Raises FileError naming the file, the line and what is wrong.)")
            .def_static("load_state", &velmora::LoadState, py::arg("file"),
                        py::arg("manual_lights") = false, py::arg("measures") = false,
                        R"(The simulation that save_state() (or the window's Save, or the
runner's --save-state) saved in `file`, going on from its step: its world
folder, cars with their logs and ids, lights, seed and the cars still to
spawn. Stepping it gives what the saved world would have given.
manual_lights, measures: as for load(); the snapshot keeps neither, and the
    measures count from the step it goes on from.
Raises FileError naming the file and what is wrong.)")
            .def("save_state", velmora::Locked(&CWorldSession::SaveState), py::arg("file"),
                 R"(Save the simulation in `file` as a snapshot (a .velmora file), all at
once or not at all; World.load_state() continues it. Raises FileError when
the file cannot be written; a world from a folder that no longer exists
cannot be saved.)")
            .def("step", &velmora::Step, py::arg("n") = 1,
                 R"(Advance the world by `n` steps (none when `n` is 0).

Ctrl+C stops a long run with KeyboardInterrupt after a whole step.)")
            .def("add_car", velmora::Locked(&CWorldSession::AddCar), py::arg("junction"),
                 "Add a car at `junction`; it becomes the last car.")
            .def("remove_car", velmora::Locked(&CWorldSession::RemoveCar), py::arg("car"),
                 "Remove car `car`; the cars behind it move down one number.")
            .def(
                "log_text",
                [](const CWorldSession& session, int car, std::string_view language) {
                    // The language is checked before the lock is taken, so a wrong code fails at
                    // once even while another thread is in a long step().
                    const velmora::LogLanguage chosen = velmora::LanguageOf(language);
                    velmora::CWorldLock lock(session);
                    return session.LogText(car, chosen);
                },
                py::arg("car"), py::arg("language") = "ru",
                "The event log of car `car` in Russian (\"ru\") or English (\"en\"), oldest line "
                "first, lines ending in \"\\r\\n\".")
            .def("cars", velmora::WithLock(&velmora::CarArrays),
                 R"(The cars' fields as a dict of int32 NumPy arrays, one element per car:
state (0..7, an index into velmora.STATES), from and to (the junctions of the car's road), distance (pixels
from `from`), turn (0 straight, 1 right, 2 left, -1 back), reason (why the car
does what it does, an index into velmora.REASONS), blocker (the car in its
way, or -1) and id (int64: the car's id, counted from 0 as cars join and never
given again, so that it names the car while numbers change).)")
            .def("phases", velmora::WithLock(&velmora::Phases),
                 "The junctions' light phases as an int32 NumPy array (0..3).")
            .def("queues", velmora::WithLock(&velmora::Queues),
                 R"(The queue on each arm of every junction now, as an int32 NumPy array of
shape (junction_count, 4): queues()[j, h] counts the cars in states 1 to 4
heading for junction j that arrive heading h (0 north, 1 east, 2 south,
3 west). A car arriving heading north or south has green in phase 0, one
heading east or west in phase 2.)")
            .def("manual_junctions", velmora::WithLock(&velmora::ManualJunctions),
                 "The junctions whose traffic light set_phase() sets, as an int32 NumPy array: "
                 "those with a light (kind other than -1) and manual_lights, or a manual "
                 "controller.")
            .def("set_phase", velmora::Locked(&CWorldSession::SetPhase), py::arg("junction"),
                 py::arg("phase"), "Set the light phase (0..3) of `junction`; needs manual_lights.")
            .def(
                "set_phases",
                [](CWorldSession& session, const py::handle& sequence) {
                    // Converted before the lock is taken, because reading an arbitrary sequence
                    // can run Python code. If that code used this same world with the lock held,
                    // it would wait for its own thread: the mutex is not recursive. One bad
                    // element also throws here, before any light has been touched.
                    const std::vector<int32_t> phases = velmora::PhasesOf(sequence);
                    velmora::CWorldLock lock(session);
                    session.SetPhases(phases.data(), phases.size());
                },
                py::arg("phases"),
                "Set every junction's phase from a sequence, one per junction; needs "
                "manual_lights.")
            .def(
                "set_signals",
                [](CWorldSession& session, const py::object& plan) {
                    // A string is taken as JSON text and passed on unchanged; any other object
                    // goes through json.dumps, which raises TypeError for what JSON cannot hold.
                    // This too may run Python code, so it comes before the lock.
                    const std::string text =
                        py::isinstance<py::str>(plan)
                            ? plan.cast<std::string>()
                            : py::module_::import("json").attr("dumps")(plan).cast<std::string>();
                    velmora::CWorldLock lock(session);
                    session.SetSignals(text);
                },
                py::arg("plan"),
                R"(Give the traffic lights controllers, as a Signals.json file names them: a
dict (or its JSON text) with "all", the controller of every light, and
"junctions", a list of {"junction": j, "controller": name, ...settings}.
The controllers are cycle, fixed, actuated, max-pressure, none and manual;
lights the plan does not name run the cycle. A bad plan raises FileError
and changes nothing.)")
            .def(
                "controllers",
                [](const CWorldSession& session) {
                    velmora::CWorldLock lock(session);
                    py::list names;
                    const velmora::CWorld& world = session.World();
                    for (std::size_t j = 0; j < world.m_junctions.size(); ++j) {
                        // Copied into a std::string to make a Python str, so the list holds
                        // nothing that points into the world.
                        names.append(std::string(
                            velmora::SignalKindName(world.Signals().KindAt(static_cast<int>(j)))));
                    }
                    return names;
                },
                "The controller of every junction's light, by name, in junction order.")
            .def("dump", velmora::Locked(&CWorldSession::Dump),
                 "The world as the runner's --dump writes it now: one line of JSON.")
            .def(
                "stats",
                [](const CWorldSession& session) {
                    std::string json;
                    {
                        // The inner block ends the lock as soon as the text exists. Python then
                        // parses it without keeping other threads from the world.
                        velmora::CWorldLock lock(session);
                        json = velmora::SummaryJson(session.Summary());
                    }
                    // Going through the JSON text keeps one definition of the fields: whatever
                    // SummaryJson writes appears in the dict under the same name.
                    return py::module_::import("json").attr("loads")(json);
                },
                "The run summary as a dict with the fields of the runner's --stats-json.")
            .def(
                "measures",
                [](const CWorldSession& session, bool lastStep) {
                    std::string json;
                    {
                        velmora::CWorldLock lock(session);
                        // Same pattern as stats(): the text is made under the lock and parsed
                        // after it.
                        json = session.MeasuresText(lastStep);
                    }
                    return py::module_::import("json").attr("loads")(json);
                },
                py::arg("last_step") = false,
                R"(The junctions' measures, as the runner's --stats-json --measures gives them.

A dict: "steps" (the steps measured), "city" and "junctions" (a list in
junction order), each a dict keyed by velmora.MEASURES with underscores
(queue, queue_northbound, ..., queue_wait, stops, crossings). Queues are
cars in states 1 to 4 heading for the junction, by the heading they arrive
on, as means per step; queue_wait the mean steps a queued car has stood;
stops (a car standing after it moved) and crossings are totals. With
last_step=True, the last step's alone. Needs World.load(..., measures=True).)")
            .def("__repr__",
                 [](const CWorldSession& s) {
                     // One lock covers all three numbers, so the cars, junctions and step shown
                     // belong to the same moment. With a lock for each, another thread could step
                     // in between.
                     velmora::CWorldLock lock(s);
                     return "<velmora.World " + std::to_string(s.World().m_cars.size()) +
                            " cars, " + std::to_string(s.World().m_junctions.size()) +
                            " junctions, step " + std::to_string(s.Steps()) + ">";
                 })
            .def_property_readonly(
                "car_count",
                [](const CWorldSession& s) {
                    // A lambda because Locked() wraps methods of the session itself, and this
                    // value lies one call further, in its world. The properties below that read
                    // World() do the same.
                    velmora::CWorldLock lock(s);
                    return s.World().m_cars.size();
                },
                "The number of cars.")
            .def_property_readonly(
                "junction_count",
                [](const CWorldSession& s) {
                    velmora::CWorldLock lock(s);
                    return s.World().m_junctions.size();
                },
                "The number of junctions.")
            .def_property_readonly("step_count", velmora::Locked(&CWorldSession::Steps),
                                   "The steps taken since loading.")
            .def_property_readonly(
                "seed",
                [](const CWorldSession& s) {
                    velmora::CWorldLock lock(s);
                    return s.World().Seed();
                },
                "The seed of the turn generator.")
            .def_property_readonly(
                "manual_lights",
                [](const CWorldSession& s) {
                    velmora::CWorldLock lock(s);
                    return s.World().ManualLights();
                },
                "Whether the lights are set by set_phase() instead of their schedule.");
#ifdef VELMORA_PYTHON_QT
    // Defined here rather than in the chain above, so that one #ifdef can leave it out. The
    // world's lock is held for the whole rendering, so a step() in another thread waits until the
    // picture is finished.
    world.def("frame", velmora::WithLock(&velmora::FramePixels),
              R"(The scene as the runner's --frames draws it (the map, the roads, the
lights and the cars), as a uint8 NumPy array of shape (height, width, 3) in
RGB order. Builds without the window's parts lack it.)");
#endif
}
