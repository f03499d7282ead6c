import { describe, expect, it } from 'vitest';
import { teacherStatusBadge, type QuestionItem, type QuestionSection, type QuestionSetRow } from './questionSet';
import {
  CORRECT_BAR,
  OTHER_BAR,
  axisMax,
  computeQuestionStats,
  deleteSetText,
  dominantQuestionType,
  flagEntries,
  frequentlyMissed,
  optionBars,
  optionLabel,
  reviewDecision,
  rubricRows,
  scoreSheetDocument,
  scoreSheetFileName,
  scoreSheetRows,
  trueFalseChoices,
  type SetGradeRecord,
} from './questionReview';

const q = (id: string, extra: Partial<QuestionItem> = {}): QuestionItem => ({
  id,
  questionType: 'MCQ',
  question: `<p>${id}</p>`,
  ...extra,
});
const section = (id: string, questions: QuestionItem[]): QuestionSection => ({ id, questions });
const record = (id: string, percentage: number | null, first = id, extra: Partial<SetGradeRecord> = {}) => ({
  id,
  percentage,
  student: { firstName: first, lastName: 'Obi' },
  ...extra,
});

describe('computeQuestionStats', () => {
  it('gives the figures and one bar per distinct percentage, the earlier record winning a tie', () => {
    const stats = computeQuestionStats({ sections: [] }, [
      record('a', 60, 'Ada'),
      record('b', 40, 'Bola'),
      record('c', 90, 'Chidi'),
      record('d', 60, 'Dayo'),
      record('e', null, 'Efe'),
      record('f', 90, 'Femi'),
      record('g', 40, 'Gozie'),
    ]);
    expect(stats).toMatchObject({ min: 40, max: 90, maxScoreStudent: 'Chidi Obi', minScoreStudent: 'Bola Obi' });
    expect(stats.percentageCount).toEqual([
      { percentage: '60', count: 2 },
      { percentage: '40', count: 2 },
      { percentage: '90', count: 2 },
    ]);
  });

  it.each([
    ['40, 60, 60 and 90', [40, 60, 60, 90], { average: 63, min: 40, max: 90 }, 3, 3],
    ['no records', [], { average: undefined, min: undefined, max: undefined }, 0, 100],
    ['only null percentages', [null, null], { average: undefined, min: undefined, max: undefined }, 0, 100],
    ['fractions', [33.4, 66.6], { average: 50, min: 33, max: 67 }, 2, 2],
  ])('%s', (_, percentages, figures, bars, axis) => {
    const stats = computeQuestionStats(
      { sections: null },
      percentages.map((p, i) => record(`r${i}`, p, `S${i}`)),
    );
    expect({ average: stats.average, min: stats.min, max: stats.max }).toEqual(figures);
    expect(stats.percentageCount).toHaveLength(bars);
    expect(axisMax(stats.percentageCount.map((e) => e.count))).toBe(axis);
  });

  it('names the lowest and highest of 40, 60, 60 and 90', () => {
    const stats = computeQuestionStats({ sections: [] }, [
      record('a', 40, 'Low'),
      record('b', 60),
      record('c', 60),
      record('d', 90, 'High'),
    ]);
    expect([stats.minScoreStudent, stats.maxScoreStudent]).toEqual(['Low Obi', 'High Obi']);
  });

  it('counts an MCQ answered correctly by 3 of 5, ignoring answers of unknown questions or sections', () => {
    const mcq = q('q1', { options: ['<b>Lagos is the city of</b> excellence', 'Abuja', 'Kano'], answer: 'Abuja' });
    const set = { sections: [section('s1', [mcq])] };
    const answers = ['Abuja', 'Abuja', 'Kano', 'Abuja', mcq.options![0]];
    const records = answers.map((answer, i) =>
      record(`r${i}`, 50, `S${i}`, {
        submittedAnswers: [
          { id: 'q1', sectionId: 's1', answer },
          { id: 'q1', sectionId: 'other', answer: 'Abuja' },
          { id: 'ghost', sectionId: 's1', answer: 'Abuja' },
          null,
        ],
      }),
    );
    const [entry] = computeQuestionStats(set, records).responses;
    expect(`${entry.noOfCorrectAnswers}/${entry.responses.length}`).toBe('3/5');
    expect(optionBars(entry)).toEqual([
      { label: 'Lagos is the city...', count: 1, color: OTHER_BAR },
      { label: 'Abuja', count: 3, color: CORRECT_BAR },
      { label: 'Kano', count: 1, color: OTHER_BAR },
    ]);
  });

  it('lists the frequently missed questions fewest correct first, the earlier first on a tie', () => {
    const set = {
      sections: [
        section('s1', [q('a', { answer: 'x' }), q('b', { answer: 'x' })]),
        section('s2', [q('c', { answer: 'x' }), q('d', { answer: 'x' })]),
      ],
    };
    const right = (id: string, sectionId: string) => ({ id, sectionId, answer: 'x' });
    const stats = computeQuestionStats(set, [
      record('r1', 10, 'A', { submittedAnswers: [right('a', 's1'), right('c', 's2'), right('d', 's2')] }),
      record('r2', 10, 'B', { submittedAnswers: [right('a', 's1'), right('d', 's2')] }),
    ]);
    expect(frequentlyMissed(stats).map((m) => [m.position, m.entry.questionId])).toEqual([
      [2, 'b'],
      [3, 'c'],
      [1, 'a'],
    ]);
  });
});

describe('optionLabel', () => {
  it.each([
    ['short', 'Abuja', 'Abuja'],
    ['exactly twenty', '12345678901234567890', '12345678901234567890'],
    ['long plain text', '123456789012345678901', '12345678901234567890...'],
    ['markup counted before it is stripped', '<p><strong>Photosynthesis</strong></p>', 'Photosynt...'],
  ])('%s', (_, option, label) => expect(optionLabel(option)).toBe(label));
});

describe('the review card and dialog', () => {
  it.each([
    [
      '3 MCQ and 3 ESSAY, an ESSAY first',
      [
        ['ESSAY', 'MCQ', 'MCQ'],
        ['ESSAY', 'ESSAY', 'MCQ'],
      ],
      'ESSAY',
    ],
    ['a clear majority', [['MCQ', 'TRUE_FALSE', 'MCQ']], 'MCQ'],
    ['empty types ignored', [['', '', 'SHORT_ANSWER']], 'SHORT_ANSWER'],
    ['no sections', [], ''],
  ])('the dominant type: %s', (_, types, dominant) => {
    const sections = types.map((list, i) =>
      section(
        `s${i}`,
        list.map((t, k) => q(`q${i}${k}`, { questionType: t })),
      ),
    );
    expect(dominantQuestionType({ sections })).toBe(dominant);
  });

  it.each([
    ['true', [true, false]],
    ['FALSE', [false, true]],
    ['', [false, false]],
  ])('a true/false answer %j marks %j', (answer, marks) => {
    expect(trueFalseChoices(answer).map((c) => c.correct)).toEqual(marks);
  });

  it.each([
    [
      'points but no criteria',
      { excellent: { criteria: '', points: 4 }, poor: { criteria: '<p></p>', points: 1 } },
      [],
    ],
    ['no rubric', null, []],
    [
      'two levels with criteria',
      { excellent: { criteria: 'All parts', points: 4 }, fair: { criteria: 'One part' } as never },
      [
        ['excellent', 4],
        ['fair', null],
      ],
    ],
  ])('rubric rows: %s', (_, rubric, rows) => {
    expect(rubricRows(rubric).map((r) => [r.level, r.points])).toEqual(rows);
  });

  it.each([
    ['APPROVED', 'Approved'],
    ['ARCHIVED', 'Pending'],
    [null, 'Pending'],
  ])('status %j shows %j on the card', (status, label) => expect(teacherStatusBadge(status).label).toBe(label));

  it.each([
    ['an approval without a reason', 'APPROVED', '  ', { questionId: 'x', status: 'APPROVED', comment: null }],
    [
      'an approval after a reason was typed',
      'APPROVED',
      'Typo',
      { questionId: 'x', status: 'APPROVED', comment: null },
    ],
    ['a disapproval with blanks', 'DISAPPROVED', ' \n ', null],
    [
      'a disapproval with a reason',
      'DISAPPROVED',
      ' Fix Q2 ',
      { questionId: 'x', status: 'DISAPPROVED', comment: 'Fix Q2' },
    ],
  ] as const)('%s', (_, status, reason, decision) => expect(reviewDecision('x', status, reason)).toEqual(decision));
});

describe('flagEntries', () => {
  const flagged = (id: string, flags: unknown[], hasOpenFlag = true) =>
    q(id, { hasOpenFlag, flags: flags as QuestionItem['flags'] });
  const set = (id: string, sections: QuestionSection[] | null): QuestionSetRow => ({ id, sections });

  it('lists the open flags of flagged questions only, in paper order', () => {
    const sets = [
      set('p1', [
        section('s1', [
          flagged('q1', [
            { id: 'f1', comment: 'Two answers', resolved: false },
            { id: 'f2', comment: 'Typo', resolved: true },
            null,
            { id: 'f3', comment: 'No image' },
          ]),
          flagged('q2', [{ id: 'f4', comment: 'Stale' }], false),
        ]),
      ]),
      set('p2', null),
    ];
    expect(flagEntries(sets).map((e) => [e.paper.id, e.subQuestion.id, e.key])).toEqual([
      ['p1', 'q1', 'f1'],
      ['p1', 'q1', 'f3'],
    ]);
  });

  it('keys a flag without an id by its question and time, so two such flags stay apart', () => {
    const sets = [set('p1', [section('s1', [flagged('q1', [{ flaggedAt: 'T1' }, { flaggedAt: 'T2' }])])])];
    expect(flagEntries(sets).map((e) => e.key)).toEqual(['q1-T1', 'q1-T2']);
  });
});

describe('the score sheet', () => {
  const records: SetGradeRecord[] = [
    {
      id: 'a',
      attempts: 1,
      percentage: 45,
      totalPoints: 20,
      student: { firstName: 'ada', lastName: 'obi', studentId: 'stu-001' },
    },
    {
      id: 'b',
      attempts: 2,
      percentage: null,
      totalPoints: 20,
      student: { firstName: 'Bola', lastName: 'Ade', studentId: 'STU-002' },
    },
  ];
  const set = {
    subject: { name: 'mathematics' },
    paper: 'paper 1',
    exam: { name: 'First Term', session: { year: '2026' } },
  };

  it('has one row per record with points scored of the total', () => {
    // Admission numbers are shown as they were typed.
    expect(scoreSheetRows(records)).toEqual([
      ['1', 'stu-001', 'Ada Obi', '1', '9/20', '45'],
      ['2', 'STU-002', 'Bola Ade', '2', '0/20', ''],
    ]);
  });

  it('heads the table and names the file after the set', () => {
    const body = JSON.stringify(scoreSheetDocument(set, 'JSS 1', records));
    expect(body).toContain('["S/N","StudentId","Name","Attempts","Total","Percentage"]');
    expect(scoreSheetFileName(set, 'JSS 1')).toBe('Scoresheet_mathematics_paper_1_JSS_1__2026_First_Term.pdf');
  });

  it.each([
    [0, 'This question set will be permanently deleted. This cannot be reversed.'],
    [1, 'This question has 1 grade record that will also be deleted. This cannot be reversed.'],
    [2, 'This question has 2 grade records that will also be deleted. This cannot be reversed.'],
  ])('the delete prompt for %i records', (n, text) => expect(deleteSetText(n)).toBe(text));
});
