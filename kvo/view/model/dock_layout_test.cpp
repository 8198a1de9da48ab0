#include "kvo/view/model/dock_layout.h"

#include <gtest/gtest.h>

namespace {

const std::set<std::string> kPanes = {"ChartView", "m_wndToolsBar", "m_wndLevelsBar"};
const std::string kCentre = "ChartView";

TEST(DockLayout, WhatTheDockingManagerWritesIsSound) {
    // As written by a run of the program (abridged to the known panes).
    EXPECT_TRUE(IsSoundDockLayout(
        "layout2|name=ChartView;caption=;state=256;dir=5;layer=0;row=0;pos=0;prop=100000;bestw=20;"
        "besth=20;"
        "minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|name=m_"
        "wndToolsBar;caption=KVO "
        "Tools;state=2106108;dir=1;layer=10;row=0;pos=0;prop=100000;bestw=751;besth=42;minw=-1;"
        "minh=-1;maxw=-1;"
        "maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|dock_size(5,0,0)=20|dock_size(1,10,0)=44|",
        kPanes, kCentre));
}

TEST(DockLayout, DamagedLayoutsAreRefused) {
    const char* damaged[] = {
        "",
        "layout1|name=ChartView;dir=5",
        "layout2|name=m_wndToolsBar;state=zz",
        "layout2|name=m_wndToolsBar;dir=9",
        "layout2|name=m_wndToolsBar;layer=-4",
        "layout2|name=nothing;dir=1",
        "layout2|dir=1;layer=0",  // a pane without a name
        "layout2|name=m_wndToolsBar;colour=red",
        "layout2|dock_size(7,0,0)=20",
        "layout2|dock_size(1,0)=20",
        "layout2|dock_size(1,0,0)=big",
        "layout2|name=m_wndToolsBar;bestw=99999999999999999999",
        "layout2|bogus",
    };
    for (const char* text : damaged) EXPECT_FALSE(IsSoundDockLayout(text, kPanes, kCentre)) << text;
}

// The manager hides every pane a layout leaves out: a layout without the
// chart, or with the chart hidden or floated, would leave the sailor no chart.
TEST(DockLayout, ALayoutThatLosesTheChartIsRefused) {
    const char* chartless[] = {
        "layout2|",
        "layout2|name=m_wndToolsBar;state=2106108;dir=1;layer=10|dock_size(1,10,0)=44|",
        "layout2|name=ChartView;state=258;dir=5|name=m_wndToolsBar;dir=1|",
        "layout2|name=ChartView;state=257;dir=5|name=m_wndToolsBar;dir=1|",
    };
    for (const char* text : chartless)
        EXPECT_FALSE(IsSoundDockLayout(text, kPanes, kCentre)) << text;
    EXPECT_TRUE(IsSoundDockLayout(
        "layout2|name=ChartView;state=256;dir=5|name=m_wndToolsBar;dir=1|", kPanes, kCentre));
}

}  // namespace
