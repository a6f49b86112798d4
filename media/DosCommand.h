// The one road by which a DOS command string reaches a drive: sent on the command channel,
// then the command channel is opened and closed until the drive takes commands again.
// Used with "I" by every drive device, and by the scratch, format, validate and 1571-mode
// operations. The drive's answer stays on its error channel for whoever wants it.
#pragma once

#include <cstdint>
#include <string>

// Status 0 when the drive took the command and answers again; the bus status otherwise.
void SendDosCommand(std::uint8_t device, const std::string& command);

// Opens and closes the command channel until the drive answers (a drive still busy with a
// command, or with its power-on test, does not). Each silent poll costs a bus time-out and
// a pause of about 55 ms; the default bound covers a full format. Status 0 when it answered.
bool WaitForDrive(std::uint8_t device, int maxPolls = 2000);

// Reads the drive's error channel through logical file `file`, which must be open on the
// drive's secondary address 15: unlike BusReadStatus it never closes channel 15, which on a
// Commodore drive would close every other channel of the drive too. The line comes without
// its final carriage return; false on a bus failure (status set).
bool ReadErrorChannel(std::uint8_t file, std::string& text);

// The number at the start of an error-channel line ("21, READ ERROR,18,00" gives 21);
// -1 when the line does not start with two digits.
int DosErrorNumber(const std::string& line);
