/** The demo school's assessments: what a new user finds in the exams section. */
import { DAY_MS } from '@qen/contract';
import { uniqueCodes } from '../features/exams/accessCodes.js';
import { newId } from '../storage/ids.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoExamPlace {
  schoolId: string;
  sessionId: string;
  termId: string;
  termName: string;
  /** The term's last day, "YYYY-MM-DD": the examination runs in the fortnight before it. */
  termEnd: string;
  /** The term's CASS component that the term's examination feeds. */
  examCassId: string;
  subjects: ReadonlyArray<{ id: string; name: string }>;
  /** The school's teachers: two of them watch over each paper. */
  teacherIds: readonly string[];
}

/** The school day `days` before a "YYYY-MM-DD" day, moved back off a weekend. */
function schoolDayBefore(dayKey: string, days: number): string {
  let date = new Date(Date.parse(`${dayKey}T00:00:00.000Z`) - days * DAY_MS);
  while (date.getUTCDay() === 0 || date.getUTCDay() === 6) date = new Date(date.getTime() - DAY_MS);
  return date.toISOString().slice(0, 10);
}

/** `count` school days in a row from a "YYYY-MM-DD" school day. */
function schoolDaysFrom(first: string, count: number): string[] {
  const days = [first];
  let date = new Date(Date.parse(`${first}T00:00:00.000Z`));
  while (days.length < count) {
    date = new Date(date.getTime() + DAY_MS);
    if (date.getUTCDay() !== 0 && date.getUTCDay() !== 6) days.push(date.toISOString().slice(0, 10));
  }
  return days;
}

/** The examination runs over five school days, a morning and a late-morning paper each. */
const EXAM_DAYS = 5;
const SITTINGS = [
  ['09:00', '10:30'],
  ['11:30', '13:00'],
] as const;

/**
 * This term's examination (linked to the term's Exam component) with one paper per JSS subject,
 * each on its own dated event and watched over by two teachers in turn; a mid-term test; and an
 * entrance exam for the JSS 1 intake.
 */
export function seedDemoExams(
  put: Put,
  place: DemoExamPlace,
): { examId: string; typeIdOf: (subject: string) => string; entranceExamId: string; entrancePaperId: string } {
  const { schoolId, sessionId, termId } = place;
  const exam = (name: string, day: string, fields: Record<string, unknown>, open: boolean, examId = newId()) => {
    const eventId = put('events', {
      title: name,
      description: `Assessment window for ${name}`,
      type: 'EXAM',
      category: 'ASSESSMENT',
      startDate: day,
      endDate: day,
      termId,
      ref: { id: examId, model: 'Exam' },
      createdBy: { id: schoolId, model: 'School' },
    });
    put(
      'exams',
      {
        name,
        sessionId,
        termId,
        eventId,
        instructions: 'Answer every question in the time allowed. Raise your hand if your screen freezes.',
        acceptResponses: open,
        isFinalized: false,
        typeIds: [],
        settings: null,
        cassId: null,
        examCategory: 'INTERNAL',
        targetClass: null,
        ...fields,
      },
      examId,
    );
    return examId;
  };

  const main = newId();
  const examDays = schoolDaysFrom(schoolDayBefore(place.termEnd, 14), EXAM_DAYS);
  const typeIds = place.subjects.map((subject, i) => {
    const paperDay = examDays[Math.floor(i / SITTINGS.length) % EXAM_DAYS];
    const [startTime, endTime] = SITTINGS[i % SITTINGS.length];
    // The last paper has its day but no time yet: the timetable shows what stops publishing.
    const timed = i < place.subjects.length - 1;
    const typeId = newId();
    const eventId = put('events', {
      title: `${subject.name} paper`,
      description: `JSS 1–3 ${subject.name} paper of the ${place.termName} Examination`,
      type: 'EXAM',
      category: 'ACADEMIC',
      startDate: paperDay,
      endDate: paperDay,
      ...(timed ? { startTime, endTime } : {}),
      termId,
      ref: { id: typeId, model: 'ExamType' },
      createdBy: { id: schoolId, model: 'School' },
    });
    return put(
      'exam_types',
      {
        examId: main,
        eventId,
        type: subject.name,
        isActive: false,
        timeAllowed: 90 * 60,
        questionIds: [],
        invigilatorIds: [i, i + 1].map((k) => place.teacherIds[k % place.teacherIds.length]),
        settings: null,
        studentOverrides: [],
      },
      typeId,
    );
  });
  exam(
    `${place.termName} Examination`,
    schoolDayBefore(place.termEnd, 14),
    { cassId: place.examCassId, typeIds },
    true,
    main,
  );
  exam('Mid-Term Test', schoolDayBefore(place.termEnd, 45), {}, false);
  const entranceDay = schoolDayBefore(place.termEnd, 30);
  const entranceId = newId();
  const entrancePaper = newId();
  const entranceEvent = put('events', {
    title: 'General paper',
    description: 'English, mathematics and general knowledge for the JSS 1 intake',
    type: 'EXAM',
    category: 'ACADEMIC',
    startDate: entranceDay,
    endDate: entranceDay,
    startTime: '10:00',
    endTime: '12:00',
    termId,
    ref: { id: entrancePaper, model: 'ExamType' },
    createdBy: { id: schoolId, model: 'School' },
  });
  put(
    'exam_types',
    {
      examId: entranceId,
      eventId: entranceEvent,
      type: 'General paper',
      isActive: true,
      timeAllowed: 120 * 60,
      questionIds: [],
      invigilatorIds: place.teacherIds.slice(0, 2),
      settings: null,
      studentOverrides: [],
    },
    entrancePaper,
  );
  exam(
    'Entrance Examination (JSS 1 intake)',
    entranceDay,
    { examCategory: 'ENTRANCE', targetClass: 0, typeIds: [entrancePaper] },
    true,
    entranceId,
  );

  // Access codes: ten for the Mathematics paper (two used, one expired), twenty for the entrance paper.
  const taken = new Set<string>();
  const codes = (examId: string, examTypeId: string, count: number, fields: (i: number) => Record<string, unknown>) =>
    uniqueCodes(count, taken).forEach((code, i) =>
      put('exam_access_codes', {
        code,
        examId,
        examTypeId,
        schoolId,
        maxUses: 1,
        usesCount: 0,
        isActive: true,
        expiresAt: null,
        redemptions: [],
        ...fields(i),
      }),
    );
  codes(main, typeIds[0], 10, (i) =>
    i < 2 ? { usesCount: 1 } : i === 2 ? { expiresAt: new Date(Date.now() - DAY_MS).toISOString() } : {},
  );
  codes(entranceId, entrancePaper, 20, () => ({}));
  return {
    examId: main,
    typeIdOf: (name) => typeIds[place.subjects.findIndex((subject) => subject.name === name)],
    entranceExamId: entranceId,
    entrancePaperId: entrancePaper,
  };
}
