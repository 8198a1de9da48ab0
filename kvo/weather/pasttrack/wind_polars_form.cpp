#include "kvo/weather/pasttrack/wind_polars_form.h"

#include <cmath>
#include <filesystem>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/weather/pasttrack/polar_from_track.h"
#include "kvo/weather/polars/polar_files.h"
#include "kvo/weather/polars/polar_interpolate.h"

namespace polars = kvo::polars;

namespace {

constexpr Colour kRed = 0x0000FF;

std::string TitleOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// The folder of the polar files (an existing one is no error).
void MakePolarFolder() {
    std::error_code ignored;
    std::filesystem::create_directories(polars::PolarFolder(), ignored);
}

bool IsSpeedTable(const std::string& path) {
    const std::string ext = std::filesystem::path(path).extension().string();
    return ext == ".pol" || ext == ".POL";
}

}  // namespace

WindPolarsForm::WindPolarsForm() = default;

void WindPolarsForm::OnCreate() {
    m_Table.ClearTable();
    MakePolarFolder();
    m_PolarPath = polars::PolarFolder() + polars::kDefaultPolarFile;
    SetTitleFile(std::string("DEFAULT") + ": " + polars::kDefaultPolarFile);
    m_Options.wind_alpha = g_NavTools.WindAlpha;
    if (CUtils::FileExists(m_PolarPath)) {
        const std::string path = m_PolarPath;
        Run(
            false,
            [path](PolarTable& t, const polars::PolarProgress& progress, std::string* error) {
                return polars::LoadPolarFile(t, path, error, progress) == 1;
            },
            [this] { KnotTree(1, PolarTable::kLastKnotRow); });
    }
    m_SaveEnabled = false;
}

std::string WindPolarsForm::RowText(int label) const {
    if (m_Options.beaufort)
        return polars::FormatRowLine("F", label, m_Table.Optimum(polars::RowForSpeed(label, true)));
    return polars::FormatRowLine("TWS=", label, m_Table.Optimum(RowForLabel(label)));
}

std::vector<std::string> WindPolarsForm::CellTexts(int label) const {
    const int row = RowForLabel(label);
    std::vector<std::string> texts;
    texts.reserve(361);
    for (int angle = -180; angle <= 180; ++angle)
        texts.push_back(
            polars::FormatCellLine(angle, m_Table.Cell(row, PolarTable::PolarAngleToIndex(angle))));
    return texts;
}

int WindPolarsForm::RowForLabel(int label) const {
    return polars::RowForSpeed(label, m_Options.beaufort);
}

std::string WindPolarsForm::LabelText(int row) const {
    return polars::PolarLabelText(m_Table, row, m_Options);
}

void WindPolarsForm::DrawPolar(PolarCanvas& canvas, int w, int h, int row,
                               const polars::PolarLiveState& live) {
    m_Options.wind_alpha = g_NavTools.WindAlpha;
    polars::DrawPolar(canvas, w, h, m_Table, row, m_Options, live);
    m_SelectedLabel = m_Options.beaufort ? row - polars::kFirstBeaufortRow : row;
}

int WindPolarsForm::RealTimeRow(double liveTws) const {
    const int knots = int(liveTws);
    if (knots == 0) return -1;
    return polars::DisplayRow(knots, m_Options.beaufort);
}

polars::PolarLiveState WindPolarsForm::LiveState() {
    polars::PolarLiveState s;
    s.tws = g_NMEA.m_WindTrueSpeed;
    s.twd = g_NMEA.m_WindTrueAngle;
    s.cog = g_NMEA.m_Cog;
    s.sog = g_NMEA.m_Sog;
    s.lat = g_NMEA.m_Lat;
    s.lon = g_NMEA.m_Lng;
    s.destination = g_NMEA.m_OutLeg.m_bLegActive != 0;
    s.destination_lat = g_NMEA.m_OutLeg.m_LegDestLat;
    s.destination_lon = g_NMEA.m_OutLeg.m_LegDestLng;
    return s;
}

void WindPolarsForm::OnUseBeaufort() {
    if (!m_Options.beaufort) {
        KnotTree(1, PolarTable::kLastKnotRow - 1);
        return;
    }
    polars::BuildBeaufortRows(m_Table);
    BeaufortTree();
}

CreateWindPolarsForm WindPolarsForm::CreateQuestion() const {
    return {m_Filters.heading, m_Filters.speed, m_TrackPath, m_Filters.maximum_sog};
}

bool WindPolarsForm::OnMakeNewPolar(const CreateWindPolarsForm& answer) {
    m_Filters.heading = answer.m_Heading;
    m_Filters.speed = answer.m_Speed;
    m_Filters.maximum_sog = answer.m_MaximumSog;
    if (!CUtils::FileExists(answer.m_TrackPath)) return false;
    m_Options.beaufort = false;
    m_TrackPath = answer.m_TrackPath;
    const std::string track = m_TrackPath;
    const polars::PolarFilters filters = m_Filters;
    const PastTrackSettings settings = m_TrackSettings;
    Run(
        false,
        [track, filters, settings](PolarTable& t, const polars::PolarProgress& progress,
                                   std::string* error) {
            if (kvo::pasttrack::BuildPolarFromTrack(t, track, filters, settings, progress) == 1)
                return true;
            *error = track + " could not be opened.";
            return false;
        },
        [this, track] {
            MakePolarFolder();
            m_PolarPath = polars::PolarFolder() + "P_" + TitleOf(track) + ".PLR";
            std::string error;
            if (!polars::SavePolarFile(m_Table, m_PolarPath, &error)) Report(error);
            KnotTree(1, PolarTable::kLastKnotRow);
            m_SaveEnabled = true;
            SetTitleFile(TitleOf(track));
        });
    return true;
}

void WindPolarsForm::OnLoadDefaultPolar() {
    m_PolarPath = polars::PolarFolder() + polars::kDefaultPolarFile;
    m_Options.beaufort = false;
    const std::string path = m_PolarPath;
    Run(
        false,
        [path](PolarTable& t, const polars::PolarProgress& progress, std::string* error) {
            return polars::LoadPolarFile(t, path, error, progress) == 1;
        },
        [this] { KnotTree(1, PolarTable::kLastKnotRow); });
    m_SaveEnabled = false;
    SetTitleFile(std::string("DEFAULT") + ": " + polars::kDefaultPolarFile);
    Changed();
}

void WindPolarsForm::OnLoadOtherFile(const std::string& path) {
    m_Options.beaufort = false;
    const bool table = IsSpeedTable(path);
    Run(
        false,
        [path, table](PolarTable& t, const polars::PolarProgress& progress, std::string* error) {
            return (table ? polars::ImportTableFile(t, path, error, progress)
                          : polars::LoadPolarFile(t, path, error, progress)) == 1;
        },
        [this, path, table] {
            if (table) {
                std::string error;
                MakePolarFolder();
                const std::string saved = polars::PolarFolder() + "P_" + TitleOf(path) + ".PLR";
                if (!polars::SavePolarFile(m_Table, saved, &error)) Report(error);
            }
            KnotTree(1, PolarTable::kLastKnotRow);
        });
    SetTitleFile(std::filesystem::path(path).filename().string());
    Changed();
}

void WindPolarsForm::OnSavePolar() {
    std::string error;
    if (polars::SavePolarFile(m_Table, m_PolarPath, &error))
        m_Error.clear();
    else
        Report(error.empty() ? "No polar file is named." : error);
    m_SaveEnabled = false;
}

void WindPolarsForm::OnExportDuzSea() {
    MakePolarFolder();
    std::string error;
    if (polars::ExportDuzSea(m_Table, "", &error))
        m_Error.clear();
    else
        Report(error);
}

void WindPolarsForm::OnInterpolate() {
    const int label = PaintLabel();
    Run(
        true,
        [](PolarTable& t, const polars::PolarProgress& progress, std::string*) {
            polars::InterpolatePass2(t, progress);
            polars::ComputeSummaries(t, true);
            return true;
        },
        [this, label] {
            KnotTree(1, PolarTable::kLastKnotRow - 1);
            m_SelectedLabel = label;
            m_SaveEnabled = true;
        });
}

std::string WindPolarsForm::OpenFileFilter() {
    return "DuzSea Polar Files (*.pol)|*.pol|KVO Polar Files (*.plr)|*.plr|Text Files "
           "(*.txt)|*.txt|All Files (*.*)|*.*";
}

std::string WindPolarsForm::PastTrackFileFilter() {
    return "KVO PastTrack Files (*.trk)|*.trk|Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
}

int WindPolarsForm::SplitterPosition(int mouseX, int width) {
    const int widest = int(0.8 * width);
    if (mouseX < 60) return kSplitterMinimum;
    return mouseX > widest ? widest : mouseX;
}

void WindPolarsForm::Changed() {
    if (m_Changed) m_Changed();
}

void WindPolarsForm::Report(const std::string& error) {
    m_Error = error;
    PostMessagesPanel(error + "\n", 10, kRed);
}

void WindPolarsForm::KnotTree(int first, int last) {
    m_TreeRows.clear();
    for (int row = first; row <= last; ++row) m_TreeRows.push_back(row);
}

void WindPolarsForm::BeaufortTree() {
    m_TreeRows.clear();
    for (int force = 0; force <= 11; ++force) m_TreeRows.push_back(force);
}

void WindPolarsForm::Run(bool fromLive, FileWork work, std::function<void()> after) {
    auto error = std::make_shared<std::string>();
    const bool started = m_Job.Start(
        fromLive,
        [work = std::move(work), error](PolarTable& t, const polars::PolarProgress& progress) {
            return work(t, progress, error.get());
        },
        [this, after, error](bool ok) {
            if (ok && after) after();
            if (!ok) Report(error->empty() ? "The polars could not be made." : *error);
            Changed();
        });
    if (!started) Report("The polars are still being worked on; try again when they are done.");
}
