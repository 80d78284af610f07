#pragma once
// The options of inserting imported points into a point table, as the insertion options
// dialog ("Параметры вставки") leaves them. The main window holds the one instance of the run
// (coordinate_import::importStartValues().insertion); the point-list routines take it as an
// argument. Only OneNumberForCoincident is also kept in the settings ("User", "vil"), by the
// dialog.

namespace kvx::drawing {

struct InsertionOptions {
    bool StartNorthWest = true;          // "Начинать с северо-запада"
    bool Clockwise = true;               // "По часовой стрелке"
    bool SwapXY = false;                 // "Поменять X и Y местами"
    int NumberingMode = 1;               // 0 none, 1 points without a designation, 2 all points
    int PrefixMode = 1;                  // "н" before: 0 no number, 1 the numbers given, 2 every designation
    int NextPointNumber = 1;             // the next number to give; numbering moves it on
    bool FromCurrentRow = false;         // overwrite from the current row; else add rows at the end
    bool RefinedColumns = false;         // the land imports fill the refined coordinate columns
    bool EmptyRowAfterContour = true;    // an empty row between two contours
    bool SkipPointsOnVertices = true;    // a point object on a figure's vertex names the vertex
    bool OneNumberForCoincident = false; // a point at an existing point's place takes its designation
};

} // namespace kvx::drawing
