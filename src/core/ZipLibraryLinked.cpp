// libzip linked into the program (a static archive): the table points at it.
#include "ZipLibrary.h"

struct ZipLibrary::Handle
{
};

ZipLibrary::ZipLibrary()
{
#define QPA_ZIP_LINKED(name) m_calls.name = &::name;
    QPA_ZIP_CALLS(QPA_ZIP_LINKED)
#undef QPA_ZIP_LINKED
    m_ready = true;
}

ZipLibrary::~ZipLibrary() = default;
