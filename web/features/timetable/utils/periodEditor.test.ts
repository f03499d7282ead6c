import { describe, expect, it } from 'vitest';
import type { FacilityOption, SubjectOption, TeacherOption, Warning } from './classTimetable';
import { automaticTeacher, facilityChoice, subjectListing, teacherChoice } from './periodEditor';

const ada: TeacherOption = { id: 'ada', firstName: 'ada', lastName: 'obi' };
const ben: TeacherOption = { id: 'ben', firstName: 'ben', lastName: 'eze' };
const cleo: TeacherOption = { id: 'cleo', firstName: 'cleo', lastName: 'uko' };
const subject = (...teachers: TeacherOption[]): SubjectOption => ({ id: 'maths', name: 'mathematics', teachers });

const freeSet =
  (...ids: string[]) =>
  (id: string) =>
    ids.includes(id);
const noWarning = (): Warning => null;

describe('the teacher the editor fills in', () => {
  it.each([
    ['one available teacher', subject(ada, ben), freeSet('ada'), 'ada'],
    ['two available teachers', subject(ada, ben), freeSet('ada', 'ben'), null],
    ['nobody available', subject(ada), freeSet(), null],
    ['no subject', null, freeSet('ada'), null],
  ])('%s', (_, option, available, expected) => {
    expect(automaticTeacher(option, available)?.id ?? null).toBe(expected);
  });
});

describe('the teachers listed and what the editor says', () => {
  const texts = (choice: ReturnType<typeof teacherChoice>) => choice.messages.map((m) => `${m.kind}: ${m.text}`);

  it.each([
    [
      'a subject without teachers',
      { kind: 'lecture' as const, subject: subject(), available: freeSet() },
      [],
      [
        'warning: No teacher is assigned to teach this subject in this class. The school admin needs to assign one before it can go on the timetable.',
      ],
    ],
    [
      'two available teachers and none chosen',
      { kind: 'lecture' as const, subject: subject(ada, ben), available: freeSet('ada', 'ben') },
      ['Ada Obi', 'Ben Eze'],
      ['hint: Pick the teacher who takes this lesson.'],
    ],
    [
      'one hidden teacher',
      { kind: 'lecture' as const, subject: subject(ada, ben), available: freeSet('ben') },
      ['Ben Eze'],
      [
        "hint: 1 teacher isn't listed because this period is outside their available times.",
        'hint: Pick the teacher who takes this lesson.',
      ],
    ],
    [
      'two hidden teachers',
      { kind: 'lecture' as const, subject: subject(ada, ben, cleo), available: freeSet('cleo') },
      ['Cleo Uko'],
      [
        "hint: 2 teachers aren't listed because this period is outside their available times.",
        'hint: Pick the teacher who takes this lesson.',
      ],
    ],
    [
      'nobody available for a lecture',
      { kind: 'lecture' as const, subject: subject(ada), available: freeSet() },
      [],
      [
        "warning: The teachers for this subject aren't available at this time. Try another period, or ask the school admin.",
      ],
    ],
    [
      'nobody available for a custom event',
      { kind: 'custom' as const, subject: null, available: freeSet() },
      [],
      ['warning: No teacher is available at this time.'],
    ],
    [
      'a chosen teacher outside their times stays listed',
      { kind: 'lecture' as const, subject: subject(ada, ben), available: freeSet('ben'), chosenTeacherId: 'ada' },
      ['Ben Eze', 'Ada Obi · not available'],
      [
        "hint: 1 teacher isn't listed because this period is outside their available times.",
        "warning: This teacher isn't available at this time. Pick another teacher or move the lesson: the timetable can't be submitted with it here.",
      ],
    ],
  ])('%s', (_, input, labels, messages) => {
    const choice = teacherChoice({ allTeachers: [ada, ben, cleo], warning: noWarning, ...input });
    expect(choice.listed.map((l) => l.label)).toEqual(labels);
    expect(texts(choice)).toEqual(messages);
  });

  it.each([
    [
      'a known commitment, from the server',
      { known: { classSection: 'B', subject: 'Mathematics' } },
      ' · busy',
      'warning: Already committed to B (Mathematics) for this slot. You can still pick them, but approval will be blocked if the conflict is real.',
    ],
    [
      'a known commitment from the last sync, without its class',
      { known: { classSection: null, subject: null, stale: true } },
      ' · busy',
      'warning: Already committed for this slot — from last sync. You can still pick them, but approval will be blocked if the conflict is real.',
    ],
    [
      'an unverified teacher',
      { unverified: true as const },
      '',
      "soft: Offline — couldn't verify this teacher's availability. Conflicts will be caught at submission.",
    ],
  ])('%s', (_, warning, suffix, message) => {
    const choice = teacherChoice({
      kind: 'lecture',
      subject: subject(ada),
      allTeachers: [ada],
      chosenTeacherId: 'ada',
      available: freeSet('ada'),
      warning: () => warning,
    });
    expect(choice.listed.map((l) => l.label)).toEqual([`Ada Obi${suffix}`]);
    expect(texts(choice)).toEqual([message]);
  });
});

describe('the facilities listed and what the editor says', () => {
  const lab: FacilityOption = { id: 'lab', name: 'science lab' };
  const hall: FacilityOption = { id: 'hall', name: 'assembly hall' };
  const yard: FacilityOption = { id: 'yard', name: 'yard' };
  const warnings: Record<string, Warning> = {
    lab: { known: { closed: true, classSection: null } },
    hall: { known: { closed: false, classSection: 'JSS 2 A' } },
    yard: { unverified: true },
  };
  const warning = (id: string) => warnings[id] ?? null;

  it.each([
    [
      'no facilities at all',
      [],
      null,
      [],
      [
        'hint: No facilities to pick from yet. Connect to the internet to load them, or ask the school admin to add them.',
      ],
    ],
    [
      'two left out',
      [lab, hall, yard],
      null,
      ['Yard'],
      ['hint: 2 other facilities are closed or already booked for this period.'],
    ],
    [
      'the chosen one closed',
      [lab, hall, yard],
      'lab',
      ['Science Lab', 'Yard'],
      [
        'hint: 1 other facility is closed or already booked for this period.',
        "warning: This facility isn't open for lessons at this time. Pick another one; submission is blocked otherwise.",
      ],
    ],
    [
      'the chosen one booked',
      [hall, yard],
      'hall',
      ['Assembly Hall', 'Yard'],
      ['warning: Facility already booked by JSS 2 A at this time. Pick another one; submission is blocked otherwise.'],
    ],
    [
      'the chosen one unverified',
      [yard],
      'yard',
      ['Yard'],
      ["soft: Couldn't check this facility's bookings just now. They are checked again when you submit."],
    ],
  ])('%s', (_, facilities, chosen, labels, messages) => {
    const choice = facilityChoice(facilities, chosen, warning);
    expect(choice.listed.map((l) => l.label)).toEqual(labels);
    expect(choice.messages.map((m) => `${m.kind}: ${m.text}`)).toEqual(messages);
  });
});

describe('the subjects offered', () => {
  const subjects: SubjectOption[] = [
    { id: 'fr', name: 'french', category: 'ELECTIVE', teachers: [] },
    { id: 'ma', name: 'mathematics', category: 'CORE', teachers: [] },
    { id: 'cs', name: 'computer studies', category: 'ELECTIVE', teachers: [] },
  ];
  it.each([
    ['all, by name', null, false, ['Computer Studies', 'French', 'Mathematics']],
    ['electives only beside other lessons', null, true, ['Computer Studies', 'French']],
    [
      'a current subject not offered, as itself',
      { id: 'old', name: 'latin' },
      true,
      ['Computer Studies', 'French', 'Latin'],
    ],
    ['a current subject without a name', { id: 'old' }, true, ['Computer Studies', 'French', 'Current subject']],
  ])('%s', (_, current, electives, labels) => {
    expect(subjectListing(subjects, current, electives).map((s) => s.label)).toEqual(labels);
  });
});
