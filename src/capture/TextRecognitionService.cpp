#include "TextRecognitionService.h"

#include "HelperProcessTextRecognition.h"
#include "InProcessTextRecognition.h"

TextRecognitionService &TextRecognitionService::instance()
{
    // The helper gives the engine's memory back after every reading and bounds a reading's time;
    // an install without it (or a build without the engine) reads in this process.
    static TextRecognitionService *const chosen = []() -> TextRecognitionService * {
        if (HelperProcessTextRecognition::helperExists()) {
            static HelperProcessTextRecognition helper;
            return &helper;
        }
        static InProcessTextRecognition inProcess;
        return &inProcess;
    }();
    return *chosen;
}
