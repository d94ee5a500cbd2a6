// The client identifier sent at every connect: either assigned by the server or a default
// "DFLT" followed by 28 hexadecimal digits from the generator.
#include "core/client_id.h"

#include "core/random_generator.h"
#include "core/settings.h"
#include "core/string_utils.h"

char client_id[kClientIdLength + 1] = "";
void (*client_id_saver)() = save_settings;

void make_default_client_id() {
    for (int i = 0; i < kClientIdLength; ++i) {
        int d = static_cast<int>(random_next() & 0xfu);
        client_id[i] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    }
    client_id[kClientIdLength] = '\0';
    // The first four draws only advance the generator: the prefix marks the identifier as ours.
    client_id[0] = 'D';
    client_id[1] = 'F';
    client_id[2] = 'L';
    client_id[3] = 'T';
}

void set_client_id(const char* text) {
    if (text == nullptr || text[0] == '\0') {
        make_default_client_id();
        return;
    }
    copy_bounded(client_id, text, kClientIdLength + 1);
    // The server's choice must survive a crash, so the whole store is written at once.
    if (client_id_saver != nullptr) client_id_saver();
}
