// GridLayoutGroup: lays its active children out in cells, in child order, row by row from the
// top-left, each child taking its cell's rectangle whatever its own anchors say. Sizes are
// layout units of the grid's canvas, or screen pixels when cellsInPixels is set (for cells
// sized from the screen itself); then what lies inside a cell is laid out in pixels too.
// Depends on: RectTransform, Alignment.
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Alignment.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class GameObject;

class GridLayoutGroup : public Component {
public:
    glm::vec2 cellSize{100.0f}; // width, height of a cell
    glm::vec2 spacing{0.0f};    // between columns, between rows
    glm::vec4 padding{0.0f};    // left, right, top, bottom, inside the grid's rectangle
    int constraintCount = 0;    // columns; 0 fits as many as the width takes
    Alignment childAlignment = Alignment::UpperLeft; // where the block of cells sits
    bool cellsInPixels = false; // cell size, spacing and padding are screen pixels

    // The children the grid places: the active ones, in order.
    std::vector<GameObject*> LaidOutChildren() const;
    // Place of a child in the layout, or -1 when the grid does not place it.
    int SlotOf(const GameObject& child) const;
    // Columns in use for the current rectangle (at least 1).
    int columnCount() const;
    // Screen rectangle (pixels, bottom-left origin) of cell `slot`, counted row by row.
    Rect CellScreenRect(int slot) const;
    // Pixels per unit of the cell sizes, and of the layout inside a cell, given the pixels per
    // layout unit below the grid.
    glm::vec2 CellUnit(glm::vec2 layoutUnit) const {
        return cellsInPixels ? glm::vec2(1.0f) : layoutUnit;
    }
};

} // namespace engine
