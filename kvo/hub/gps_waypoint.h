#pragma once
// A waypoint received from a GPS, collected in the hub's m_GpsWaypoints for
// the route and waypoint dialogs.

#include <string>

struct CGpsWaypoint {
    double m_Lat = 0;  // decimal degrees
    double m_Lng = 0;
    std::string m_Name;
    std::string m_Comment;
    int m_Number = 0;
    float m_Altitude = 0;  // metres
    int m_Symbol = 0;
};
