/** The demo school's assessments: what a new user finds in the exams section. */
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

const DAY_MS = 86_400_000;

/** The school day `days` before a "YYYY-MM-DD" day, moved back off a weekend. */
function schoolDayBefore(dayKey: string, days: number): string {
  let date = new Date(Date.parse(`${dayKey}T00:00:00.000Z`) - days * DAY_MS);
  while (date.getUTCDay() === 0 || date.getUTCDay() === 6) date = new Date(date.getTime() - DAY_MS);
  return date.toISOString().slice(0, 10);
}

/**
 * This term's examination (linked to the term's Exam component) with one paper per JSS subject,
 * each on its own dated event and watched over by two teachers in turn; a mid-term test; and an
 * entrance exam for the JSS 1 intake.
 */
export function seedDemoExams(put: Put, place: DemoExamPlace): void {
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
  const typeIds = place.subjects.map((subject, i) => {
    const paperDay = schoolDayBefore(place.termEnd, 14 - i);
    const typeId = newId();
    const eventId = put('events', {
      title: `${subject.name} paper`,
      description: `JSS 1–3 ${subject.name} paper of the ${place.termName} Examination`,
      type: 'EXAM',
      category: 'ACADEMIC',
      startDate: paperDay,
      endDate: paperDay,
      startTime: '09:00',
      endTime: '10:30',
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
  exam(
    'Entrance Examination (JSS 1 intake)',
    schoolDayBefore(place.termEnd, 30),
    { examCategory: 'ENTRANCE', targetClass: 0 },
    true,
  );
}
