import { describe, expect, it } from 'vitest';
import {
  deductionOf,
  houseDeductionOf,
  NO_ACTION_CHOICES,
  noticeText,
  pointsAfter,
  pointsDeductionOf,
  runDisciplinaryAction,
  statusChoices,
  type ActionContext,
  type ActionSteps,
} from './disciplinaryAction';
import { canSubmitRecord, parseWitnesses, recordValues, type RecordFormState } from './discipline';
import { linkedParents, messageRecipients, sendToEach, studentHouse } from './studentContacts';

const form = (overrides: Partial<RecordFormState> = {}): RecordFormState => ({
  student: { id: 's1', firstName: 'Ada', lastName: 'Obi', studentId: 'ST-1' },
  termId: 't1',
  date: '2031-03-04',
  title: 'Fighting at break',
  category: 'CONDUCT',
  severity: 'MAJOR',
  status: 'OPEN',
  description: '',
  actionTaken: '',
  resolution: '',
  witnesses: '',
  parentNotified: false,
  ...overrides,
});

describe('the record form', () => {
  it.each([
    [', Ada ,, Ben ', ['Ada', 'Ben']],
    [',,, ,', []],
    ['', []],
    ['Mr. Okon', ['Mr. Okon']],
  ])('reads the witnesses %j as %j', (text, names) => {
    expect(parseWitnesses(text)).toEqual(names);
  });

  it.each([
    [{}, false, true],
    [{ student: null }, false, false],
    [{ termId: '' }, false, false],
    [{ title: '   ' }, false, false],
    [{}, true, false],
  ])('with %j and saving %s may be sent: %s', (overrides, saving, enabled) => {
    expect(canSubmitRecord(form(overrides), saving)).toBe(enabled);
  });

  it('sends trimmed texts, leaves empty ones out and the day as midnight UTC', () => {
    const values = recordValues(form({ title: ' Late ', description: ' Came at 9 ', actionTaken: '  ' }), 'r1');
    expect(values).toEqual({
      id: 'r1',
      student: 's1',
      term: 't1',
      date: '2031-03-04T00:00:00.000Z',
      title: 'Late',
      category: 'CONDUCT',
      severity: 'MAJOR',
      status: 'OPEN',
      description: 'Came at 9',
      witnesses: [],
      parentNotified: false,
    });
  });
});

describe('deductions', () => {
  it.each([
    ['behaviour, MAJOR, nothing typed', pointsDeductionOf, '', 'MAJOR', 10],
    ['behaviour, MINOR, nothing typed', pointsDeductionOf, '', 'MINOR', 2],
    ['behaviour, 0 typed', pointsDeductionOf, '0', 'MAJOR', 0],
    ['behaviour, -5 typed', pointsDeductionOf, '-5', 'MAJOR', 0],
    ['behaviour, 150 typed (a student may hold more than 100)', pointsDeductionOf, '150', 'MAJOR', 150],
    ['behaviour, 7.6 typed', pointsDeductionOf, '7.6', 'MAJOR', 8],
    ['behaviour, "abc" typed', pointsDeductionOf, 'abc', 'MAJOR', 0],
    ['house, 80 typed', houseDeductionOf, '80', 'MINOR', 50],
    ['house, SEVERE, nothing typed', houseDeductionOf, '', 'SEVERE', 20],
    ['an unknown severity', deductionOf, '', 'HUGE', 0],
  ])('%s takes off %#', (_, of, typed, severity, expected) => {
    expect(of(typed, severity)).toBe(expected);
  });

  it.each([
    [undefined, 10, 90],
    [null, 10, 90],
    [40, 10, 30],
    [5, 10, 0],
  ])('a student holding %s points keeps %#', (current, deduction, left) => {
    expect(pointsAfter(current, deduction)).toBe(left);
  });
});

describe('the student’s house, parents and status', () => {
  const houses = [
    { id: 'h1', name: 'Red' },
    { id: 'h2', name: 'Blue' },
  ];
  it.each([
    ['  red ', 'h1'],
    ['BLUE', 'h2'],
    ['h2', 'h2'],
    ['Green', null],
    ['', null],
    [null, null],
  ])('the house %j is %s', (house, id) => {
    expect(studentHouse(houses, house)?.id ?? null).toBe(id);
  });

  it('takes each verified parent of this student once', () => {
    const link = (parent: { id?: string; name?: string } | null, student = 's1') => ({
      parent,
      student: { id: student },
    });
    const links = [
      link({ id: 'p1', name: 'Comfort' }),
      link({ id: 'p1', name: 'Comfort' }),
      link({ id: 'p2', name: 'Emeka' }),
      link({ id: 'p3', name: 'Other' }, 's2'),
      link({ name: 'No account' }),
    ];
    expect(linkedParents(links, 's1')).toEqual([
      { id: 'p1', name: 'Comfort' },
      { id: 'p2', name: 'Emeka' },
    ]);
  });

  it.each([
    [undefined, ['', 'SUSPENDED', 'WITHDRAWN'], 'No change (Active)'],
    ['SUSPENDED', ['', 'WITHDRAWN', 'ACTIVE'], 'No change (Suspended)'],
  ])('a student %s is offered %j', (status, values, first) => {
    const choices = statusChoices(status)!;
    expect(choices.map(([value]) => value)).toEqual(values);
    expect(choices[0][1]).toBe(first);
  });

  it('offers a graduated student no status', () => {
    expect(statusChoices('GRADUATED')).toBeNull();
  });
});

describe('taking action', () => {
  const student = { id: 's1', firstName: 'ada', lastName: 'obi', behavioralPoints: null, status: 'ACTIVE' };
  const context = (overrides: Partial<ActionContext> = {}): ActionContext => ({
    student,
    parents: [
      { id: 'p1', name: 'Comfort Udoh' },
      { id: 'p2', name: 'Emeka Chukwu' },
    ],
    house: { id: 'h1', name: 'Red' },
    automaticHousePoints: false,
    ...overrides,
  });
  const none = NO_ACTION_CHOICES;

  /** Steps that record what was sent, failing the recipients and steps named. */
  function fakeSteps(fail: { create?: string; recipients?: string[]; student?: boolean; house?: boolean } = {}) {
    const calls: Array<[string, ...unknown[]]> = [];
    const steps: ActionSteps = {
      create: async (values) => {
        calls.push(['create', values.title]);
        return fail.create !== undefined ? { id: null, error: fail.create } : { id: 'r1' };
      },
      notify: async (id, model, title, message) => {
        calls.push(['notify', id, model, title, message]);
        return fail.recipients?.includes(id) ? 'Service down' : null;
      },
      markParentNotified: async (id) => {
        calls.push(['markParentNotified', id]);
      },
      updateStudent: async (change) => {
        calls.push(['updateStudent', change]);
        return fail.student ? { student: null, error: 'Refused' } : { student: { ...change } };
      },
      awardHousePoints: async (house, amount, reason) => {
        calls.push(['awardHousePoints', house, amount, reason]);
        return fail.house ? 'No house' : null;
      },
    };
    return { steps, calls };
  }
  const values = (overrides: Partial<RecordFormState> = {}) => recordValues(form(overrides));

  it('stops when the record cannot be made, and does nothing else', async () => {
    const { steps, calls } = fakeSteps({ create: '' });
    const outcome = await runDisciplinaryAction(values(), { ...none, notifyStudent: true }, context(), steps);
    expect(outcome).toEqual({ error: 'Could not save the disciplinary record.' });
    expect(calls.map(([name]) => name)).toEqual(['create']);
  });

  it.each<[string, { description?: string; actionTaken?: string }, string]>([
    [
      'the description and the action',
      { description: 'Hit a classmate', actionTaken: 'Detention' },
      'Hit a classmate\nAction taken: Detention',
    ],
    ['the action alone', { actionTaken: 'Detention' }, 'Action taken: Detention'],
    ['neither', {}, ''],
  ])('tells %s', (_, texts, expected) => {
    expect(noticeText(texts.description, texts.actionTaken)).toBe(expected);
  });

  it('notifies, deducts and reports everything done, with MAJOR costing 10 of 100', async () => {
    const { steps, calls } = fakeSteps();
    const outcome = await runDisciplinaryAction(
      values({ description: 'Hit a classmate' }),
      { ...none, notifyStudent: true, notifyParents: true, deductPoints: true, deductHouse: true, houseTyped: '80' },
      context(),
      steps,
    );
    expect(outcome).toEqual({
      updatedStudent: { id: 's1', behavioralPoints: 90 },
      done: [
        'Disciplinary record created',
        'student notified',
        '2 parents notified',
        '10 behaviour points deducted',
        '50 points off Red house',
      ],
      failed: [],
    });
    expect(calls).toContainEqual([
      'notify',
      'p1',
      'Parent',
      'Disciplinary notice: Fighting at break',
      'Ada Obi: Hit a classmate',
    ]);
    expect(calls).toContainEqual(['awardHousePoints', 'h1', -50, 'Disciplinary: Conduct']);
    expect(calls).toContainEqual(['markParentNotified', 'r1']);
  });

  it('names each failure and keeps going after it', async () => {
    const { steps, calls } = fakeSteps({ recipients: ['s1', 'p2'], student: true, house: true });
    const outcome = await runDisciplinaryAction(
      values(),
      { ...none, notifyStudent: true, notifyParents: true, status: 'SUSPENDED', deductHouse: true },
      context(),
      steps,
    );
    expect(outcome).toEqual({
      updatedStudent: null,
      done: ['Disciplinary record created', 'parent notified'],
      failed: [
        'notify student (Service down)',
        'notify Emeka Chukwu (Service down)',
        'update the student (Refused)',
        'house points (No house)',
      ],
    });
    expect(calls).toContainEqual([
      'notify',
      's1',
      'Student',
      'Disciplinary notice: Fighting at break',
      'A disciplinary record has been added to your file.',
    ]);
    expect(calls).toContainEqual([
      'notify',
      'p1',
      'Parent',
      'Disciplinary notice: Fighting at break',
      'A disciplinary record has been added for Ada Obi.',
    ]);
  });

  it.each([
    ['no change', '', undefined],
    ['the status the student has', 'ACTIVE', undefined],
    ['another status', 'WITHDRAWN', 'status set to Withdrawn'],
  ])('sends no student change for %s', async (_, status, doneText) => {
    const { steps, calls } = fakeSteps();
    const outcome = await runDisciplinaryAction(values(), { ...none, status }, context(), steps);
    const changes = calls.filter(([name]) => name === 'updateStudent');
    expect(changes).toHaveLength(doneText ? 1 : 0);
    if (doneText) expect('done' in outcome && outcome.done).toContain(doneText);
  });

  it('leaves the house alone when the school takes its points off itself', async () => {
    const { steps, calls } = fakeSteps();
    await runDisciplinaryAction(
      values(),
      { ...none, deductHouse: true },
      context({ automaticHousePoints: true }),
      steps,
    );
    expect(calls.map(([name]) => name)).toEqual(['create']);
  });
});

describe('messages', () => {
  const student = { id: 's1', firstName: 'ada', lastName: 'obi' };
  const parents = [
    { id: 'p1', name: 'Comfort Udoh' },
    { id: 'p2', name: 'Emeka Chukwu' },
  ];

  it.each([
    [true, true, ['s1', 'p1', 'p2']],
    [true, false, ['s1']],
    [false, true, ['p1', 'p2']],
    [false, false, []],
  ])('to the student %s and the parents %s go to %j', (toStudent, toParents, ids) => {
    expect(messageRecipients(student, parents, toStudent, toParents).map((r) => r.id)).toEqual(ids);
  });

  it('counts what went and names who it did not reach', async () => {
    const recipients = messageRecipients(student, parents, true, true);
    const outcome = await sendToEach(recipients, async (r) => (r.id === 'p2' ? 'Service down' : null));
    expect(outcome).toEqual({ sent: 2, failures: ['Emeka Chukwu: Service down'] });
  });
});
