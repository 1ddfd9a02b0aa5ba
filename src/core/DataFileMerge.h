// Three-way merge of a data file that another instance (the same data folder used from a second
// machine, say) replaced since this one read it: neither side's additions or removals are lost.
#pragma once

#include "XmlTree.h"

#include <QByteArray>

namespace DataFileMerge {

// base: the tree this instance last read or wrote; ours: the one it saves now; theirs: the one on
// disk. Elements holding other elements are matched by name and merged within; the others are
// entries (a website, a program, a schedule, a setting's value), compared whole. An entry's
// count is ours where only we changed it, theirs where only they did, and the larger of both
// where both did (one added on both sides is kept once). Our order holds; theirs follow.
// *tookTheirs tells whether the result differs from ours.
// With oneValuePerName, each entry is the value of the setting its name names: the result holds
// at most one of each name, theirs where only they changed it, ours otherwise.
XmlNode merge(const XmlNode &base, const XmlNode &ours, const XmlNode &theirs, bool *tookTheirs,
              bool oneValuePerName = false);

// root as XmlWriter writes data files.
QByteArray write(const XmlNode &root);

} // namespace DataFileMerge
