#include "resources.h"

namespace pack {

bool is_pe(std::string_view file) { return file.size() >= 2 && file[0] == 'M' && file[1] == 'Z'; }

bool read_pe_resources(std::string_view, std::vector<Resource>*, std::string* why) {
    *why = "Windows engines are not supported yet";
    return false;
}

bool write_pe_resources(std::string*, const std::vector<Resource>&, std::string* why) {
    *why = "Windows engines are not supported yet";
    return false;
}

}  // namespace pack
