/*
 * Hands a load problem to the caller's list or prints it.
 */
#include "sprites/SpriteMessages.h"

#include "platform/message.h"

void reportLoadProblem(LoadMessages* messages, const std::string& text) {
    if (messages) messages->push_back(text);
    else platform::printMessage(text);
}
