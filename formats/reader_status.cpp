/*
 * Maps each reader status to the fixed words shown wherever a status is reported, including the
 * reason ObjReader stores when its analysis is cancelled. Each switch names every enumerator, so
 * the trailing return is reached only by a value outside the enum, such as one cast from a stored
 * code.
 */
#include "formats/reader_status.h"

namespace tarvelle {

const char* DescribeObjStatus(ObjStatus status)
{
    switch (status) {
    case ObjStatus::Ok:
        return "read to the end";
    case ObjStatus::CannotOpen:
        return "cannot open";
    case ObjStatus::VertexValueCount:
        return "a \"v\" line does not have exactly three values";
    case ObjStatus::VertexNotNumber:
        return "a \"v\" value is not a number";
    case ObjStatus::BadCorner:
        return "a face corner is not a vertex index from 1 to the number of vertices read so far";
    case ObjStatus::BadTexCoord:
        return "a face corner's texture index is not an integer";
    case ObjStatus::Cancelled:
        return "cancelled";
    case ObjStatus::OutOfMemory:
        return "out of memory";
    }
    return "unknown status";
}

// MTL codes share only OutOfMemory's number with the OBJ codes.
const char* DescribeMtlStatus(MtlStatus status)
{
    switch (status) {
    case MtlStatus::Ok:
        return "read to the end";
    case MtlStatus::CannotOpen:
        return "cannot open";
    case MtlStatus::NewmtlNameCount:
        return "a \"newmtl\" line does not have exactly one name";
    case MtlStatus::BadColourLine:
        return "a colour or texture line comes before any \"newmtl\", or a colour line does not have exactly three values";
    case MtlStatus::ColourNotNumber:
        return "a colour value is not a number";
    case MtlStatus::TextureUnnamed:
        return "a \"map_Kd\" line has no file name";
    case MtlStatus::OutOfMemory:
        return "out of memory";
    }
    return "unknown status";
}

}  // namespace tarvelle
