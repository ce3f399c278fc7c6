#pragma once

#include <QWidget>
#include <array>
#include <deque>

#include "sim/signals.hpp"

class QComboBox;
class QFormLayout;
class QLabel;
class QSpinBox;
class QTableWidget;

namespace velmora {

class CWorld;

// The light of one junction over its last steps, one column a step, newest
// on the right, in the colours of the map's far-out marks.
class CLightTimeline : public QWidget {
    Q_OBJECT
  public:
    explicit CLightTimeline(QWidget* parent = nullptr);
    void Show(const std::deque<QRgb>* colours);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const std::deque<QRgb>* m_colours = nullptr;
};

// The junction inspector's content: the junction and its light, the light's
// controller with its settings (which the user edits), the cars that hold
// the junction by the arm they came in on and their turn, the queue on each
// arm, and the light's recent past.
class CJunctionPanel : public QWidget {
    Q_OBJECT
  public:
    explicit CJunctionPanel(QWidget* parent = nullptr);

    // Shows junction `junction` of `world` as it stands now; `timeline`
    // holds its light's last steps.
    void ShowJunction(const CWorld& world, int junction, const std::deque<QRgb>& timeline);
    void ShowNoJunction();

    // For tests: the settings the form shows now.
    SignalSettings FormSettings() const;
    QComboBox& KindBox() const { return *m_kind; }
    QSpinBox& SettingBox(int setting) const {
        return *m_settings[static_cast<std::size_t>(setting)];
    }
    QComboBox& PhaseBox() const { return *m_phase; }
    QTableWidget& Arms() const { return *m_arms; }
    QLabel& Title() const { return *m_title; }
    QLabel& Light() const { return *m_light; }

    // The settings' rows, in the form's order.
    enum Setting {
        kGreenNorthSouth,
        kYellowNorthSouth,
        kGreenEastWest,
        kYellowEastWest,
        kMinGreen,
        kMaxGreen,
        kGap,
        kYellow,
        kSettings
    };

  signals:
    // The user chose a controller or changed a setting: `settings` is the
    // whole form, for the shown junction.
    void SettingsChosen(const SignalSettings& settings);
    // The user set the phase of a light that is set by hand.
    void PhaseChosen(int phase);

  private:
    void BuildForm(QFormLayout& form);
    void LoadForm(const SignalSettings& settings, bool lit, bool manual, int phase);
    void ShowRowsOf(SignalKind kind, bool manual);
    void FillArms(const CWorld& world, int junction);
    void OnEdited();

    QLabel* m_title;
    QLabel* m_light;
    QComboBox* m_kind;
    std::array<QSpinBox*, kSettings> m_settings{};
    QComboBox* m_phase;
    QLabel* m_fault;
    QFormLayout* m_form;
    QTableWidget* m_arms;
    CLightTimeline* m_timeline;
    // The settings last loaded, so that a refresh leaves alone what the user
    // is typing until the world's settings change.
    SignalSettings m_loaded;
    bool m_stale = true;
    int m_junction = -1;
};

} // namespace velmora
