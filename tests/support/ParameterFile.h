#pragma once
// The parameter file ("Tarnvik.dat") the window, the batch command and the admin command read
// the report's title from, as a test sets it up beside the program.

#include "DataPacket.h"
#include "DatasetFile.h"
#include "Variant.h"

#include <string>

// One record: REP_TITLE (100 bytes wide, `title` in the data layer's bytes) and a COMPANY
// field the run does not read, as a shop's own file carries more than the title.
inline void writeParameterFile(const std::string& path, const std::string& title)
{
    DataPacket packet;
    packet.fields = {{"REP_TITLE", FieldType::String, 100, false}, {"COMPANY", FieldType::String, 20, false}};
    packet.rows = {{Variant(title), Variant("Tarnvik")}};
    DatasetFile::save(path, packet);
}
