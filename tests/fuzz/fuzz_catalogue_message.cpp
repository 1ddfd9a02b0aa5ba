// Hostile answers of the catalogue helper: nothing or a bounded list of bounded texts, no crash.
#include "FuzzSupport.h"
#include "SoftwareCatalogueMessage.h"
#include "SoftwareCatalogueText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto result = CatalogueMessage::read(fuzz::bytes(data, size), 40);
    if (result) {
        FUZZ_CHECK(result->programs.size() <= 40);
        for (const CatalogueProgram &program : result->programs) {
            FUZZ_CHECK(!program.id.isEmpty());
            FUZZ_CHECK(program.name.size() <= CatalogueText::kNameLength);
            FUZZ_CHECK(program.description.size() <= CatalogueText::kDescriptionLength);
        }
    }
    return 0;
}
