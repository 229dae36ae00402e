// Not yet built.
#include "core/text.h"

bool GrowableText::assign(const char*) { return false; }
bool GrowableText::assign_char(char) { return false; }
bool GrowableText::append(const char*) { return false; }
uint32_t GrowableText::reserve(uint32_t) { return capacity; }
bool GrowableText::copy_from(const GrowableText&) { return false; }
bool GrowableText::assign_char_at(const GrowableText&, uint32_t) { return false; }
void GrowableText::trim_right() {}
void GrowableText::release() {}
char* bounded_copy(char* destination, const char*, int32_t) { return destination; }
bool NamedValueList::set(const char*, int32_t) { return false; }
bool NamedValueList::find(const char*, int32_t*) const { return false; }
void NamedValueList::clear() {}
bool PointerList::add_tail(void*) { return false; }
void* PointerList::remove_head() { return nullptr; }
void* PointerList::remove_tail() { return nullptr; }
void PointerList::clear() {}
