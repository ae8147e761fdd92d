/*
 * Computes cell rectangles from the grid's own resolved rectangle, storing nothing. SlotOf turns a
 * child into a slot number and CellScreenRect turns a slot into pixels, working in layout units
 * until the last step. SlotOf and LaidOutChildren must count the same children, or slots would run
 * past the block of cells sized here.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Since n cells have only n - 1 gaps, one spacing is added to the width first: width 320, cell 100
// and spacing 10 give 330 / 110 = 3.
int FittingColumns(float width, float cell, float spacing) {
    // Keeps the division below from a zero or negative step.
    if (cell + spacing <= 0.0f) return 1;
    // A hair of slack so that a width made for exactly n cells gives n despite rounding.
    const int n = static_cast<int>(std::floor((width + spacing) / (cell + spacing) + 1e-4f));
    return std::max(1, n);
}

} // namespace

std::vector<GameObject*> GridLayoutGroup::LaidOutChildren() const {
    std::vector<GameObject*> out;
    for (const auto& child : gameObject().children())
        if (child->activeSelf()) out.push_back(child.get());
    return out;
}

int GridLayoutGroup::SlotOf(const GameObject& child) const {
    if (!child.activeSelf() || child.parent() != &gameObject()) return -1;
    int slot = 0;
    for (const auto& c : gameObject().children()) {
        if (c.get() == &child) return slot;
        if (c->activeSelf()) ++slot;
    }
    return -1;
}

int GridLayoutGroup::columnCount() const {
    // A fixed count holds even when its columns are wider than the rectangle.
    if (constraintCount > 0) return constraintCount;
    const RectTransform::Resolved self = RectTransform::Resolve(gameObject());
    const float width = self.rect.width / CellUnit(self.unit).x - padding.x - padding.y;
    return FittingColumns(width, cellSize.x, spacing.x);
}

Rect GridLayoutGroup::CellScreenRect(int slot) const {
    RectTransform::Resolved self = RectTransform::Resolve(gameObject());
    self.unit = CellUnit(self.unit);
    const int columns = columnCount();
    // An empty grid counts as one cell, which keeps rows and usedColumns at 1 or more.
    const int count = std::max(1, static_cast<int>(LaidOutChildren().size()));
    // A part-filled single row is aligned by the cells it has, not by the columns that would fit.
    const int usedColumns = std::min(columns, count);
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (count + columns - 1) / columns;

    // In layout units from the grid's top-left corner, y downwards.
    const glm::vec2 available(self.rect.width / self.unit.x - padding.x - padding.y,
                              self.rect.height / self.unit.y - padding.z - padding.w);
    const glm::vec2 block(static_cast<float>(usedColumns) * cellSize.x +
                              static_cast<float>(usedColumns - 1) * spacing.x,
                          static_cast<float>(rows) * cellSize.y +
                              static_cast<float>(rows - 1) * spacing.y);
    const glm::vec2 align = AlignmentFactor(childAlignment);
    // The alignment shares out the spare space: 400 available and a block of 320 leave 80, so a
    // centered block starts 40 in. The vertical factor is 1 at the top while start.y grows
    // downwards, hence the 1 - align.y.
    const glm::vec2 start(padding.x + (available.x - block.x) * align.x,
                          padding.z + (available.y - block.y) * (1.0f - align.y));
    const int column = slot % columns;
    const int row = slot / columns;
    const float left = start.x + static_cast<float>(column) * (cellSize.x + spacing.x);
    const float top = start.y + static_cast<float>(row) * (cellSize.y + spacing.y);

    const float width = cellSize.x * self.unit.x;
    const float height = cellSize.y * self.unit.y;
    const float x = self.rect.x + left * self.unit.x;
    // Screen y grows upwards, so the offset is taken down from the grid's top edge.
    const float yTop = self.rect.y + self.rect.height - top * self.unit.y;
    return Rect{x, yTop - height, width, height};
}

} // namespace engine
