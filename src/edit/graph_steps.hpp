#pragma once

#include <vector>

#include "edit/edit_command.hpp"

namespace velmora::edit {

// Applies one step to a junction table; false, changing nothing, when it
// does not fit (a number out of range, a slot taken, a road that is not
// there, a junction with roads where none may be, not where it should be).
// Kinds are left for DeriveKinds.
bool ApplyStep(std::vector<Junction>& junctions, const EditStep& step);

// The slot that a road from `a` to `b` fills at `a`; -1 for a road along a
// screen axis or between junctions at one point, whose two directions would
// not be opposite headings.
int SlotOf(const Junction& a, const Junction& b);

// Every junction's kind from its arms, as the loader derives it.
void DeriveKinds(std::vector<Junction>& junctions);

// The number each of `count` junctions has after `steps`, -1 for one that
// leaves.
std::vector<int> Renumbering(int count, const std::vector<EditStep>& steps);

} // namespace velmora::edit
