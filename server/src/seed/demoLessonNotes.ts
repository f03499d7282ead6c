/**
 * The demo school's lesson notes: for each demo teacher account, every section of every class level
 * they take their subject in gets this term's notes for weeks 1 to 4 and one for the whole term, in a
 * mix of review statuses. Mathematics in JSS 1 A carries an open flag from the administrator on week 3
 * and a small PDF of the term's plan on its whole-term note, stored like an upload. The Basic
 * Science teacher's first weeks for JSS 1 wait for review too, so the queue holds three teachers.
 */
import { PDFDocument, StandardFonts } from 'pdf-lib';
import type { UploadStore } from '../features/uploads/uploadStore.js';
import type { Storage, StoredRecord } from '../storage/db.js';
import { newId } from '../storage/ids.js';
import { seedDemoLessonAids, seedDemoSelfQuizzes } from './demoLessonAids.js';
import { demoTeacherAccounts } from './demoTeacherAccounts.js';

/** Weeks 1 to 4 of a subject, by class level: [topic, what the lesson does]. */
const WEEK_PLANS: Record<string, Array<Array<[string, string]>>> = {
  Mathematics: [
    [
      ['Whole numbers', 'count in thousands and millions with bundles of sticks, then read numbers off the board'],
      ['Place value', 'build large numbers on a place-value chart and say the value of each digit'],
      ['Factors and multiples', 'sort the numbers 1 to 30 into factor pairs in groups, then list multiples'],
      ['LCM and HCF', 'find the LCM and HCF of two numbers by prime factors, with bus-timetable problems'],
    ],
    [
      ['Number bases', 'convert between base ten and base two with place-value cards'],
      ['Fractions and percentages', 'change fractions to percentages using market prices'],
      ['Simple interest', 'work out interest on savings with the class’s own figures'],
      ['Algebraic expressions', 'write expressions for word problems and simplify them'],
    ],
    [
      ['Indices', 'apply the laws of indices with repeated-multiplication charts'],
      ['Standard form', 'write distances in the solar system in standard form'],
      ['Simultaneous equations', 'solve pairs of equations by elimination with shopping problems'],
      ['Similar shapes', 'measure scale drawings of the school compound and compare ratios'],
    ],
  ],
  'English Language': [
    [
      ['Nouns', 'find common and proper nouns in a short passage read aloud'],
      ['Pronouns', 'rewrite sentences replacing repeated nouns with pronouns'],
      ['Verbs and tenses', 'tell yesterday’s events in the simple past, then write them down'],
      ['Concord', 'correct subject–verb agreement in sentences on the board'],
    ],
    [
      ['Adjectives of comparison', 'compare classmates’ heights and ages using -er and -est'],
      ['Letter writing', 'plan an informal letter to a friend in pairs'],
      ['Comprehension', 'read a passage on road safety and answer questions in groups'],
      ['Phrasal verbs', 'act out phrasal verbs and use them in sentences'],
    ],
    [
      ['Clauses', 'join simple sentences with relative clauses'],
      ['Argumentative essays', 'debate school uniforms, then outline an essay'],
      ['Summary writing', 'summarise a newspaper report in five sentences'],
      ['Figures of speech', 'find similes and metaphors in a poem'],
    ],
  ],
};

/** Weeks 1 to 4 and the whole term (null): the review status each takes, section by section. */
const STATUSES: Array<Array<[string, string | null]>> = [
  [
    ['APPROVED', null],
    ['APPROVED', null],
    ['PENDING', null],
    ['RETURNED', 'Add the practice questions you will use at the end of the lesson.'],
    ['PENDING', null],
  ],
  [
    ['APPROVED', null],
    ['PENDING', null],
    ['PENDING', null],
    ['APPROVED', null],
    ['APPROVED', null],
  ],
];

const FLAG_COMMENT = 'The objective does not match the scheme of work for this week. Please check it.';

function liveIn(storage: Storage, collection: string, schoolId: string): StoredRecord[] {
  return storage.listLive({ collection, schoolId, where: [], offset: 0, limit: 10_000 }).items;
}

const ref = (data: Record<string, unknown>, name: string): string | null => {
  const value = data[`${name}Id`] ?? data[name];
  if (typeof value === 'string') return value;
  return value && typeof value === 'object' ? ((value as { id?: string }).id ?? null) : null;
};

/** A one-page PDF of a term's plan, made here so the demo ships no binary file. */
async function termPlanPdf(subject: string, className: string): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(StandardFonts.Helvetica);
  const page = doc.addPage([595, 842]);
  const lines = [
    `${subject} · ${className} · Lesson notes for the term`,
    '',
    'Week 1: Whole numbers',
    'Week 2: Place value',
    'Week 3: Factors and multiples',
    'Week 4: LCM and HCF',
  ];
  lines.forEach((line, i) => page.drawText(line, { x: 56, y: 780 - i * 22, size: i === 0 ? 14 : 12, font }));
  return doc.save();
}

/** The current term of the school's active session, or null. */
function currentTermId(storage: Storage, schoolId: string): string | null {
  const session = liveIn(storage, 'sessions', schoolId).find((s) => s.data.isActive === true);
  const ids = Array.isArray(session?.data.termIds) ? (session.data.termIds as string[]) : [];
  return ids[Number(session?.data.currentTerm ?? 0)] ?? null;
}

/** Seeds the notes; does nothing when the school has no current term. */
export async function seedDemoLessonNotes(storage: Storage, uploads: UploadStore, schoolId: string): Promise<void> {
  const termId = currentTermId(storage, schoolId);
  if (!termId) return;
  const teachers = demoTeacherAccounts(storage, schoolId);
  const subjects = liveIn(storage, 'subjects', schoolId);
  const classes = liveIn(storage, 'classes', schoolId);
  const sections = liveIn(storage, 'class_sections', schoolId);
  const assignments = liveIn(storage, 'subject_assignments', schoolId);
  const now = Date.now();
  let order = 0;
  const put = (data: Record<string, unknown>, collection = 'lesson_notes') => {
    const id = newId();
    const stamp = now - 3_600_000 + (order += 1) * 1000;
    const at = new Date(stamp).toISOString();
    storage.putRecord({
      collection,
      id,
      schoolId,
      updatedMs: stamp,
      deleted: false,
      version: null,
      data: { ...data, id, createdAt: at, updatedAt: at, submittedAt: at },
    });
  };

  for (const teacher of teachers) {
    for (const assignment of assignments.filter((a) => ref(a.data, 'teacher') === teacher.id)) {
      const subject = subjects.find((s) => s.id === ref(assignment.data, 'subject'));
      const plans = WEEK_PLANS[String(subject?.data.name)];
      if (!subject || !plans) continue;
      for (const level of (assignment.data.classes as unknown[]).map(Number)) {
        const klass = classes.find((c) => Number(c.data.classNum) === level);
        const weeks = plans[level];
        if (!klass || !weeks) continue;
        const ofClass = sections
          .filter((s) => ref(s.data, 'class') === klass.id)
          .sort((a, b) => String(a.data.section).localeCompare(String(b.data.section)));
        for (const [s, section] of ofClass.entries()) {
          const statuses = STATUSES[s % STATUSES.length];
          const base = {
            schoolId,
            teacherId: teacher.id,
            classSectionId: section.id,
            subjectId: subject.id,
            termId,
            schemeOfWorkWeekId: null,
            attachment: null,
            flags: [] as unknown[],
            hasOpenFlag: false,
            reviewedAt: null,
          };
          const firstOfAll = level === 0 && s === 0 && teacher === teachers[0];
          weeks.forEach(([topic, activity], w) => {
            const [reviewStatus, reviewNote] = statuses[w];
            const flagged = firstOfAll && w === 2;
            const content =
              `<p><strong>${topic}</strong></p><p>Introduction: revise last week's work with three quick questions.</p>` +
              `<p>Lesson: the students ${activity}.</p><p>Evaluation: five exercises from the textbook; homework on the board.</p>`;
            // The first section of each level has its study aids for weeks 1 to 3, made from the notes.
            if (s === 0 && w < 3) seedDemoLessonAids(put, { ...base, weekNumber: w + 1 }, content);
            put({
              ...base,
              weekNumber: w + 1,
              content,
              reviewStatus,
              reviewNote,
              ...(flagged
                ? {
                    flags: [
                      {
                        id: newId(),
                        comment: FLAG_COMMENT,
                        flaggedBy: 'School',
                        flaggedAt: new Date(now - 86_400_000).toISOString(),
                        resolved: false,
                      },
                    ],
                    hasOpenFlag: true,
                  }
                : {}),
            });
          });
          if (firstOfAll) seedDemoSelfQuizzes(storage, put, { ...base, sectionId: section.id, topics: weeks });
          const [reviewStatus, reviewNote] = statuses[4];
          const className = `${klass.data.name} ${section.data.section}`;
          const attachment = firstOfAll
            ? {
                url: uploads.save('lesson-notes', 'pdf', await termPlanPdf(String(subject.data.name), className)),
                fileName: `${subject.data.name} ${className} term plan.pdf`,
                kind: 'PDF',
              }
            : null;
          put({
            ...base,
            weekNumber: null,
            content: firstOfAll
              ? ''
              : `<p>This term the class covers ${weeks.map(([topic]) => topic.toLowerCase()).join(', ')} and more, ` +
                'with a test at the end of every third week.</p>',
            attachment,
            reviewStatus,
            reviewNote,
          });
        }
      }
    }
  }
  seedScienceNotes(storage, put, { schoolId, termId, subjects, classes, sections, assignments });
}

/** Basic Science in JSS 1, weeks 1 to 3: [topic, what the lesson does]. */
const SCIENCE_WEEKS: Array<[string, string]> = [
  ['Living things', 'sort pictures of objects into living and non-living things'],
  ['Characteristics of living things', 'watch a seedling and a snail and list what living things do'],
  ['Classification of plants', 'collect leaves around the school and group them'],
];

/**
 * A third teacher's notes waiting for review: the Basic Science teacher's first three weeks for
 * the first section of JSS 1, none reviewed yet.
 */
function seedScienceNotes(
  storage: Storage,
  put: (data: Record<string, unknown>) => void,
  school: {
    schoolId: string;
    termId: string;
    subjects: StoredRecord[];
    classes: StoredRecord[];
    sections: StoredRecord[];
    assignments: StoredRecord[];
  },
): void {
  const subject = school.subjects.find((s) => s.data.name === 'Basic Science');
  const assignment = school.assignments.find(
    (a) => ref(a.data, 'subject') === subject?.id && (a.data.classes as unknown[]).map(Number).includes(0),
  );
  const klass = school.classes.find((c) => Number(c.data.classNum) === 0);
  const section = school.sections
    .filter((s) => ref(s.data, 'class') === klass?.id)
    .sort((a, b) => String(a.data.section).localeCompare(String(b.data.section)))[0];
  const teacherId = assignment ? ref(assignment.data, 'teacher') : null;
  if (!subject || !section || !teacherId || !storage.getRecord('teachers', teacherId)) return;
  SCIENCE_WEEKS.forEach(([topic, activity], w) =>
    put({
      schoolId: school.schoolId,
      teacherId,
      classSectionId: section.id,
      subjectId: subject.id,
      termId: school.termId,
      schemeOfWorkWeekId: null,
      weekNumber: w + 1,
      content:
        `<p><strong>${topic}</strong></p><p>Introduction: ask the class what they noticed on the way to school.</p>` +
        `<p>Lesson: the students ${activity}.</p><p>Evaluation: three short questions; homework in the workbook.</p>`,
      attachment: null,
      flags: [],
      hasOpenFlag: false,
      reviewStatus: 'PENDING',
      reviewNote: null,
      reviewedAt: null,
    }),
  );
}
