#pragma once
// The statuses of the OBJ and MTL readers as named values. The numbers are
// the readers' historical codes, which callers and stored logs rely on; 1 is
// success, everything else a failure. The face triangulator shares the OBJ
// codes.

namespace tarvelle {

enum class ObjStatus : int {
    Ok = 1,
    CannotOpen = 0,
    VertexValueCount = -2,   // a "v" line without exactly three values
    VertexNotNumber = -3,    // a "v" value that is not a number
    BadCorner = -4,          // a face corner with a bad part count or vertex index
    BadTexCoord = -5,        // a face corner whose texture part is not an integer
    Cancelled = -20,         // the caller asked the load to stop
    OutOfMemory = -21,       // an allocation failed part-way
};

enum class MtlStatus : int {
    Ok = 1,
    CannotOpen = -7,
    NewmtlNameCount = -8,   // a "newmtl" line without exactly one name
    BadColourLine = -10,    // a line before any "newmtl", or a colour without three values
    ColourNotNumber = -11,  // a colour value that is not a number
    TextureUnnamed = -12,   // a "map_Kd" line without a file name
    OutOfMemory = -21,      // an allocation failed part-way
};

constexpr int Code(ObjStatus status) { return static_cast<int>(status); }
constexpr int Code(MtlStatus status) { return static_cast<int>(status); }

// Plain words for a status, the same wherever a status is shown.
const char* DescribeObjStatus(ObjStatus status);
const char* DescribeMtlStatus(MtlStatus status);

}  // namespace tarvelle
