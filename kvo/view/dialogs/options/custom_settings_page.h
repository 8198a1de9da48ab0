#pragma once
// The plain half of the options sheet's "Custom Settings" page
// (CDlgOptions_Display): buoyage, units, compass decimals, coordinates, the
// chart toggles and the monitor's width. Its members mirror the settings of
// the same names; they reach the program through the sheet's take-back,
// and the buoyage also through OnApply. UI thread only.

#include <string>
#include <vector>

class CDlgOptions_DisplayForm {
  public:
    // A radio group: its title, the choices in value order, its member.
    struct RadioGroup {
        const char* title;
        std::vector<const char*> choices;
        int CDlgOptions_DisplayForm::*member;
    };
    static const std::vector<RadioGroup>& RadioGroups();
    // A chart toggle: its label and member; `shown` is false for the hidden
    // "3D View".
    struct Toggle {
        const char* label;
        int CDlgOptions_DisplayForm::*member;
        bool shown;
    };
    static const std::vector<Toggle>& Toggles();
    static constexpr const char* kWidthTitle = "Width of Monitor";
    static constexpr const char* kWidthNote = "Enter dimension of screen for correct object sizing";

    // OK applied the page (only when it was opened in this run of the
    // sheet): the buoyage system to the chart library.
    void OnApply();
    // The pictures beside the buoyage buttons choose their system.
    void OnUsaPicture() { m_NavAids = 0; }
    void OnIntPicture() { m_NavAids = 1; }

    int m_CompassDecimal = 0;
    int m_Coordinates = 0;
    int m_Depths = 0;
    int m_Distances = 0;
    int m_NavAids = 0;  // 0 "USA - IALA", 1 "INT - IALA"
    int m_Speeds = 0;
    int m_ShowBoundingBoxes = 0;
    int m_ShowDepthContourLabels = 0;
    int m_ShowDepthSoundings = 0;
    int m_ShowGraticule = 0;
    int m_RestrictedAreas = 0;
    int m_ShowSeaBed = 0;
    int m_ShowTidesCurrents = 0;
    int m_Text = 0;
    int m_BuoyNames = 0;
    int m_LightAnimate = 0;
    int m_SubmergedObjectsDepths = 0;
    int m_Perspective = 0;
    int m_3DView = 0;
    int m_Roads = 0;
    int m_Airports = 0;
    std::string m_MonitorWidth;  // centimetres, as typed
    int m_RestrictedZones = 0;
    int m_MultiMediaIcons = 0;
};
