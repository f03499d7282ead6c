import type { FaqSource } from '../faqSource';

export const attendance: readonly FaqSource[] = [
  [
    'How does staff attendance tracking work?',
    'When Settings → Attendance Settings → Enable staff attendance tracking is on, staff sign in each morning from their app. Signing in after "Mark late after" counts as late, and anyone who has not signed in by "Mark absent after" is marked absent.',
  ],
  [
    'When do parents get a text about an absence?',
    'Once a day, at the "Mark absent after" time, parents of students not marked present get a text, when "Text parents when their child is absent" is on. If the child arrives later, a second text can follow when "Text parents if the child arrives after the absence text" is on.',
  ],
  [
    'How do I take the student register?',
    'Class teachers take the register from My Class, and subject teachers from each lesson after checking in. Mark each student present, late or absent and save; it works offline.',
  ],
  [
    'What is geofencing?',
    'Geofencing only lets staff sign in when their device is within the set radius of the school. Turn it on in Settings → Attendance Settings and set the school location on the map; without a location it cannot work.',
  ],
  [
    'How do I set the school location?',
    'Settings → Attendance Settings → Geofencing on, then choose the school location on the map and save. The radius sets how far from that point staff may sign in.',
  ],
  [
    'How does gate scanning work?',
    "A gate officer scans each student's ID card in the staff app. The first scan of the day records arrival and the next records departure, and parents can be told in the app at each scan.",
  ],
  [
    'Can staff sign in with their ID card?',
    'Yes, when "Sign staff in and out with their ID card at the gate" is on. The first scan of the day signs the staff member in and the next signs them out.',
  ],
  [
    'What does "Flag after days absent in a row" do?',
    'It flags a student who has been absent that many school days running, so the early-warning alerts can pick it up. It can be at most 30; set it to 0 to turn the flag off.',
  ],
  [
    'Is attendance taken on weekends?',
    'Not unless you turn it on. In Settings → Attendance Settings you can open Saturdays or Sundays for students and for staff separately; on an open day anyone not marked is recorded absent as on any school day.',
  ],
  [
    'How do I correct a register?',
    'Open the register for that day and class, change the marks and save. The change is recorded with your name and time.',
  ],
  [
    'How do leave requests work?',
    'Staff request leave from their app with the dates and reason. You approve or decline under Attendance → Leave requests, and approved days are not counted as absences.',
  ],
  [
    'What is the movement log?',
    'The movement log records students and staff leaving and returning during the school day, for example a student going to the clinic. Each entry has the time out, time back and reason.',
  ],
  [
    'How do I see attendance reports?',
    'Go to Attendance → Reports and choose a class, a date range or a student. You can export the report as a CSV file.',
  ],
  [
    'Why was a student marked absent although they were at school?',
    'Usually because the register was not taken or not saved before the "Mark absent after" time. Correct the register for that day; if an absence text went out, the arrival text follows when that setting is on.',
  ],
  [
    'How are holidays handled?',
    'Days marked as holidays in the session calendar are not school days: no register is expected and nobody is marked absent.',
  ],
];
