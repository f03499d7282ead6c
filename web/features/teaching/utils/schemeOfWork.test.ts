import { describe, expect, it } from 'vitest';
import {
  LOCK_WARNING_MS,
  displayWeek,
  editorStateOf,
  hasUnsavedChanges,
  isSchemeEmpty,
  isWeekEditable,
  localWeekRecord,
  lockWarningApplies,
  mySignOff,
  schemeProgress,
  signOffButton,
  toLocalSchemeWeek,
  weekQueueStatus,
  weekSaveInput,
  weekTopicRows,
  weekTopicsText,
  type SchemeOfWork,
  type SchemeWeek,
  type WeekEditorState,
} from './schemeOfWork';

const scheme = (overrides: Partial<SchemeOfWork> = {}): SchemeOfWork => ({
  id: 's1',
  classGrade: 0,
  status: 'DRAFT',
  totalWeeks: 12,
  completedWeeks: 0,
  openConflictCount: 0,
  school: { id: 'school-1' },
  coAuthors: [
    { id: 'a1', signedOff: true, teacher: { id: 't1' } },
    { id: 'a2', signedOff: false, teacher: { id: 't2' } },
  ],
  revisionNotes: [],
  ...overrides,
});
const week = (overrides: Partial<SchemeWeek> = {}): SchemeWeek => ({ id: 'w3', weekNumber: 3, ...overrides });
const topic = (id: string, title = id) => ({ id, title, objective: null, status: 'APPROVED' });
const note = (weekNumber: number, resolved: boolean) => ({ id: `n${weekNumber}`, week: weekNumber, resolved });

describe('which weeks may be edited', () => {
  it.each([
    ['a draft scheme', scheme(), week(), true],
    ['a week in conflict of a draft scheme', scheme(), week({ syncStatus: 'CONFLICT' }), false],
    [
      'revision asked for this week',
      scheme({ status: 'REVISION_REQUESTED', revisionNotes: [note(3, false)] }),
      week(),
      true,
    ],
    [
      'revision for this week resolved',
      scheme({ status: 'REVISION_REQUESTED', revisionNotes: [note(3, true)] }),
      week(),
      false,
    ],
    [
      'revision asked for another week',
      scheme({ status: 'REVISION_REQUESTED', revisionNotes: [note(4, false)] }),
      week(),
      false,
    ],
    ['awaiting approval', scheme({ status: 'PENDING_ADMIN_APPROVAL' }), week(), false],
    ['approved', scheme({ status: 'APPROVED' }), week(), false],
    ['no scheme open', null, week(), false],
  ])('%s', (_, s, w, editable) => {
    expect(isWeekEditable(s, w)).toBe(editable);
  });
});

describe('an empty scheme', () => {
  it.each([
    ['no weeks', [], false],
    ['weeks with nothing', [week(), week({ id: 'w4', status: 'EMPTY', topics: [] })], true],
    ['one week with a topic', [week(), week({ id: 'w4', topic: topic('t') })], false],
    ['one week with a topic list', [week({ topics: [{ strand: null, topic: topic('t') }] })], false],
    ['one week marked draft', [week({ status: 'DRAFT' })], false],
  ])('%s', (_, weeks, empty) => {
    expect(isSchemeEmpty(weeks)).toBe(empty);
  });
});

describe('a week’s topics', () => {
  const strands = week({
    topics: [
      { strand: 'Grammar', topic: topic('a', 'Nouns') },
      { strand: null, topic: topic('b', 'Letters') },
    ],
  });
  it.each([
    ['strands and titles joined by a middle dot', strands, 'Grammar: Nouns · Letters'],
    ['the single topic without a list', week({ topic: topic('c', 'Fractions') }), 'Fractions'],
    ['nothing', week(), null],
  ])('read as text: %s', (_, w, text) => {
    expect(weekTopicsText(w)).toBe(text);
  });

  it.each([
    [
      'one row per entry, a missing strand as empty text',
      strands,
      [
        { strand: 'Grammar', topic: topic('a', 'Nouns') },
        { strand: '', topic: topic('b', 'Letters') },
      ],
    ],
    ['the single topic as one row', week({ topic: topic('c') }), [{ strand: '', topic: topic('c') }]],
    ['one empty row for a week without topics', week(), [{ strand: '', topic: null }]],
  ])('as rows: %s', (_, w, rows) => {
    expect(weekTopicRows(w)).toEqual(rows);
  });
});

describe('the scheme’s header', () => {
  it.each([
    [scheme({ completedWeeks: 5, totalWeeks: 12 }), 0, 42, '5 of 12 weeks completed'],
    [scheme({ completedWeeks: 5, totalWeeks: 12 }), 2, 42, '5 of 12 weeks completed · 2 edits waiting to sync'],
    [scheme({ completedWeeks: 0, totalWeeks: 12 }), 1, 0, '0 of 12 weeks completed · 1 edit waiting to sync'],
    [scheme({ completedWeeks: 0, totalWeeks: 0 }), 0, 0, '0 of 0 weeks completed'],
  ])('progress %#', (s, pending, percent, label) => {
    expect(schemeProgress(s, pending)).toEqual({ percent, label });
  });

  it.each([
    ['not a co-author', scheme(), null, false, true, null],
    ['signed off', scheme(), true, false, true, { label: 'Signed off — waiting on co-author', disabled: true }],
    ['signing off', scheme(), false, true, true, { label: 'Signing off…', disabled: true }],
    [
      'one open conflict',
      scheme({ openConflictCount: 1 }),
      false,
      false,
      true,
      { label: 'Resolve 1 conflict first', disabled: true },
    ],
    [
      'two open conflicts',
      scheme({ openConflictCount: 2 }),
      false,
      false,
      true,
      { label: 'Resolve 2 conflicts first', disabled: true },
    ],
    ['ready', scheme(), false, false, true, { label: 'Mark as Ready', disabled: false }],
    ['ready but offline', scheme(), false, false, false, { label: 'Mark as Ready', disabled: true }],
    ['awaiting approval', scheme({ status: 'PENDING_ADMIN_APPROVAL' }), false, false, true, null],
  ])('sign-off button: %s', (_, s, mine, signing, online, button) => {
    expect(signOffButton(s, mine, signing, online)).toEqual(button);
  });

  it.each([
    ['t1', true],
    ['t2', false],
    ['t9', null],
  ])('the sign-off of teacher %s', (teacherId, status) => {
    expect(mySignOff(scheme(), teacherId)).toBe(status);
  });
});

describe('the week editor’s rules', () => {
  const opened = week({
    topics: [{ strand: null, topic: topic('a') }],
    objective: null,
    resources: ['Book 1'],
    status: 'DRAFT',
  });
  const edit = (patch: Partial<WeekEditorState>) => ({ ...editorStateOf(opened), ...patch });

  it.each([
    ['nothing changed', {}, false],
    ['an objective typed', { objective: 'x' }, true],
    ['another topic', { rows: [{ strand: '', topic: topic('b') }] }, true],
    [
      'a strand added',
      {
        rows: [
          { strand: '', topic: topic('a') },
          { strand: '', topic: null },
        ],
      },
      true,
    ],
    ['a strand named', { rows: [{ strand: 'Number', topic: topic('a') }] }, true],
    ['a resource removed', { resources: [] }, true],
    ['the status', { status: 'COMPLETE' }, true],
  ])('unsaved changes: %s', (_, patch, dirty) => {
    expect(hasUnsavedChanges(opened, edit(patch))).toBe(dirty);
  });

  it.each([
    [LOCK_WARNING_MS - 1, true],
    [LOCK_WARNING_MS + 1, false],
  ])('warns of a lock taken %i ms ago: %s', (age, warns) => {
    const lockedAt = '2030-01-01T10:00:00.000Z';
    const locked = week({ lockedBy: { id: 't2', firstName: 'Musa' }, lockedAt });
    expect(lockWarningApplies(locked, Date.parse(lockedAt) + age)).toBe(warns);
    // The server may send the lock's time as millisecond digits.
    const inDigits = week({ lockedBy: { id: 't2' }, lockedAt: String(Date.parse(lockedAt)) });
    expect(lockWarningApplies(inDigits, Date.parse(lockedAt) + age)).toBe(warns);
    expect(lockWarningApplies(week({ lockedAt }), Date.parse(lockedAt))).toBe(false);
  });

  it('sends blank strands as null, leaves empty texts out and saves EMPTY with a topic as DRAFT', () => {
    const state = edit({
      rows: [
        { strand: '   ', topic: topic('a') },
        { strand: ' Algebra ', topic: topic('b') },
        { strand: 'none', topic: null },
      ],
      objective: '',
      activities: 'Pairs',
      status: 'EMPTY',
    });
    expect(weekSaveInput('w3', state, 4)).toEqual({
      id: 'w3',
      topic: 'a',
      topics: [
        { strand: null, topic: 'a' },
        { strand: 'Algebra', topic: 'b' },
      ],
      topicsLocal: [
        { strand: null, topic: topic('a') },
        { strand: 'Algebra', topic: topic('b') },
      ],
      activities: 'Pairs',
      resources: ['Book 1'],
      status: 'DRAFT',
      baseVersion: 4,
    });
    expect(weekSaveInput('w3', edit({ rows: [{ strand: '', topic: null }], status: 'EMPTY' }), 1)).toMatchObject({
      topics: [],
      status: 'EMPTY',
    });
  });

  it('keeps locally what a save sets, at the version it was made on, and needs that version', () => {
    expect(
      localWeekRecord({
        id: 'w3',
        baseVersion: 2,
        topicsLocal: [{ strand: null, topic: topic('a') }],
        status: 'DRAFT',
      }),
    ).toEqual({ id: 'w3', version: 2, topics: [{ strand: null, topic: topic('a') }], status: 'DRAFT' });
    expect(() => localWeekRecord({ id: 'w3' })).toThrow('saveWeek: input.baseVersion is required');
    expect(() => localWeekRecord({ id: 'w3', baseVersion: '2' as never })).toThrow(
      'saveWeek: input.baseVersion is required',
    );
  });
});

describe('weeks kept on this computer', () => {
  it.each([
    [
      'its topic list, strands null when absent',
      { topics: [{ topic: topic('a') }] },
      [{ strand: null, topic: topic('a') }],
    ],
    ['its single topic as a list', { topics: [], topic: topic('b') }, [{ strand: null, topic: topic('b') }]],
    ['no topic', { topics: [] }, []],
  ])('the server’s week keeps %s', (_, fields, topics) => {
    const local = toLocalSchemeWeek(week({ version: 3, status: 'DRAFT', ...fields }), scheme());
    expect(local).toMatchObject({
      id: 'w3',
      schoolId: 'school-1',
      schemeOfWorkId: 's1',
      weekNumber: 3,
      topics,
      objective: null,
      resources: [],
      lockedBy: null,
      version: 3,
    });
  });

  it('keeps the server’s times as ISO text, millisecond digits included', () => {
    const at = '2031-01-05T09:30:00.000Z';
    const digits = String(Date.parse(at));
    const local = toLocalSchemeWeek(
      week({ lockedBy: { id: 't2' }, lockedAt: digits, lastEditedAt: digits, updatedAt: at, createdAt: digits }),
      scheme(),
    );
    expect(local).toMatchObject({ lockedAt: at, lastEditedAt: at, updatedAt: at, createdAt: at });
  });

  it.each([
    ['a lock stored as malformed text counts as none', { lockedBy: '{"id": ' }, null],
    [
      'a lock stored as JSON text is read',
      { lockedBy: '{"id":"t2","firstName":"Musa"}' },
      { id: 't2', firstName: 'Musa' },
    ],
  ])('%s', (_, record, lockedBy) => {
    expect(displayWeek({ id: 'w3', weekNumber: 3, ...record }).lockedBy).toEqual(lockedBy);
  });

  it('shows the latest lock answer over the stored lock, and the first topic beside the list', () => {
    const shown = displayWeek(
      { id: 'w3', weekNumber: 3, topics: [{ strand: null, topic: topic('a') }], lockedBy: { id: 't2' } },
      { lockedBy: null, lockedAt: null },
    );
    expect(shown).toMatchObject({ lockedBy: null, topic: topic('a'), resources: [] });
  });

  it('counts the queued changes of the weeks, and each week’s failed ones', () => {
    const entry = (changeId: string, recordId: string, storeName = 'scheme_of_work_weeks') => ({
      changeId,
      recordId,
      storeName,
    });
    const status = weekQueueStatus(
      [entry('c1', 'w1'), entry('c2', 'w2'), entry('c3', 'n1', 'lesson_notes')],
      [entry('c4', 'w2')],
    );
    expect(status.pendingOfflineCount).toBe(2);
    expect(status.weekEditStatus).toEqual({
      w1: { pending: 1, failed: 0, failedRows: [] },
      w2: { pending: 1, failed: 1, failedRows: [entry('c4', 'w2')] },
    });
  });
});
