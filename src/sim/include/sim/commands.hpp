#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "sim/command.hpp"
#include "sim/signals.hpp"

namespace velmora {

// The commands every front end gives today. Each holds the values it was
// given with and nothing else.

// A new car at a junction, as the add tool and `add_car` place it.
class CAddCarCommand final : public CSimulationCommand {
  public:
    explicit CAddCarCommand(int junction) : m_junction(junction) {}
    bool Apply(CCommandContext& context) const override;
    std::string Describe() const override;
    std::size_t Bytes() const override { return sizeof(*this); }

  private:
    int m_junction;
};

// Removes a car by its number at the moment the command is given.
class CRemoveCarCommand final : public CSimulationCommand {
  public:
    explicit CRemoveCarCommand(int car) : m_car(car) {}
    bool Apply(CCommandContext& context) const override;
    std::string Describe() const override;
    std::size_t Bytes() const override { return sizeof(*this); }

  private:
    int m_car;
};

// Asks for `total` more cars, which join in rounds before the steps to come.
class CSpawnCommand final : public CSimulationCommand {
  public:
    explicit CSpawnCommand(int total) : m_total(total) {}
    bool Apply(CCommandContext& context) const override;
    std::string Describe() const override;
    std::size_t Bytes() const override { return sizeof(*this); }

  private:
    int m_total;
};

// One round of cars placed at once: a car on every junction in order that
// can take one, at most `count` cars (how cars placed before the run join).
class CSpawnRoundCommand final : public CSimulationCommand {
  public:
    explicit CSpawnRoundCommand(int count) : m_count(count) {}
    bool Apply(CCommandContext& context) const override;
    std::string Describe() const override;
    std::size_t Bytes() const override { return sizeof(*this); }

  private:
    int m_count;
};

// Takes the lights off their schedule (or puts them back on it).
class CManualLightsCommand final : public CSimulationCommand {
  public:
    explicit CManualLightsCommand(bool manual) : m_manual(manual) {}
    bool Apply(CCommandContext& context) const override;
    std::string Describe() const override;
    std::size_t Bytes() const override { return sizeof(*this); }

  private:
    bool m_manual;
};

// Sets the phase of one junction's light; the caller has checked both numbers.
class CSetPhaseCommand final : public CSimulationCommand {
  public:
    CSetPhaseCommand(int junction, int phase) : m_junction(junction), m_phase(phase) {}
    bool Apply(CCommandContext& context) const override;
    std::string Describe() const override;
    std::size_t Bytes() const override { return sizeof(*this); }

  private:
    int m_junction;
    int m_phase;
};

// Gives one junction's light a controller; -1 gives it every junction that
// has a light. A junction without a light takes none. Settings are checked by
// the caller (SignalSettingsFault).
class CSetSignalCommand final : public CSimulationCommand {
  public:
    CSetSignalCommand(int junction, const SignalSettings& settings)
        : m_junction(junction), m_settings(settings) {}
    bool Apply(CCommandContext& context) const override;
    std::string Describe() const override;
    std::size_t Bytes() const override { return sizeof(*this); }

  private:
    int m_junction;
    SignalSettings m_settings;
};

// Gives lights back as they were (KeptLight): each junction its controller,
// clock and all, and its phase. A junction without a light takes none.
class CRestoreLightsCommand final : public CSimulationCommand {
  public:
    explicit CRestoreLightsCommand(std::vector<KeptLight> lights) : m_lights(std::move(lights)) {}
    bool Apply(CCommandContext& context) const override;
    std::string Describe() const override;
    std::size_t Bytes() const override {
        return sizeof(*this) + m_lights.capacity() * sizeof(KeptLight);
    }

  private:
    std::vector<KeptLight> m_lights;
};

} // namespace velmora
