#pragma once

// The own map file format: "RQM", a version byte, then a cell section and a
// description section, both run-length coded over the walk Y -180..180
// (outer), X -180..180 (inner). A cell section record is a stored cell (its
// ground byte has the explored bit, then its second and third bytes) or a
// skip of a big-endian count of cells; a description record is a line block
// (a big-endian count with kLineBlock added, then that many lines each
// ended by a 0 byte) or a skip of a count of locations.
namespace vr::mapfile {

// The most a record's count can hold.
constexpr int kMaxRun = 32767;
// The first byte of a description record with this bit begins a line block,
// one without it a skip record. In the cell section the bit is the explored
// bit of a cell record's ground byte.
constexpr unsigned kLineBlock = 0x80;

}  // namespace vr::mapfile
