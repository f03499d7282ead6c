import { describe, expect, it } from 'vitest';
import { recordToRow, rowToRecord, stripServerOnlyFields, toCamelCase, toSnakeCase } from './rowMapping';

describe('field and column names', () => {
  it.each([
    ['classSectionId', 'class_section_id'],
    ['firstName', 'first_name'],
    ['overallGPA', 'overall_g_p_a'], // every capital gets its own underscore
    ['Deleted', '_deleted'],
    ['id', 'id'],
  ])('snake form of %s is %s', (field, column) => {
    expect(toSnakeCase(field)).toBe(column);
  });

  it.each([
    ['class_section_id', 'classSectionId'],
    ['is_dirty', 'isDirty'],
    ['_deleted', 'Deleted'],
    ['term_2_score', 'term_2Score'], // an underscore before a digit stays
    ['id', 'id'],
  ])('camel form of %s is %s', (column, field) => {
    expect(toCamelCase(column)).toBe(field);
  });
});

describe('recordToRow', () => {
  it.each([
    ['an embedded record becomes its id', 'students', { class: { id: 'c1', name: 'JSS 1' } }, { class_id: 'c1' }],
    ['`_id` wins over `id`', 'students', { class: { _id: 'c2', id: 'c3' } }, { class_id: 'c2' }],
    ['an embedded record without an id stores NULL', 'grades', { exam: { name: 'x' } }, { exam_id: null }],
    ['numeric ids are stored as text', 'grades', { exam: { id: 42 } }, { exam_id: '42' }],
    ['a reference field by its snake form', 'attendance', { classSection: 's1' }, { class_section_id: 's1' }],
    [
      'a list of embedded records in a JSON column keeps their ids',
      'teachers',
      { subjects: [{ id: 's1', name: 'Maths' }, { _id: 's2' }, 's3'] },
      { subject_ids: '["s1","s2","s3"]' },
    ],
    [
      'list items without ids stay whole',
      'teachers',
      { qualifications: [{ degree: 'BSc' }] },
      { qualifications: '[{"degree":"BSc"}]' },
    ],
    [
      'a raw JSON column keeps its objects',
      'clubs',
      { membership: [{ id: 'm1', status: 'ACTIVE' }] },
      { membership: '[{"id":"m1","status":"ACTIVE"}]' },
    ],
    [
      'an object in a JSON column stays whole',
      'schools',
      { address: { city: 'Lagos' } },
      { address: '{"city":"Lagos"}' },
    ],
    ['null in a JSON column is NULL', 'schools', { address: null }, { address: null }],
    ['text in a JSON column is JSON text', 'daily_reports', { date: '2024-05-01' }, { date: '"2024-05-01"' }],
    [
      'booleans become 1 and 0',
      'students',
      { isActive: true, hasSeenExamGuide: false },
      { is_active: 1, has_seen_exam_guide: 0 },
    ],
    ['overallGPA lands in overall_gpa', 'mid_term_reports', { overallGPA: 3.5 }, { overall_gpa: 3.5 }],
    [
      'a report’s subject entries stay whole, their own ids with them',
      'weekly_reports',
      { academicProgress: [{ id: 'e1', subjectName: 'Maths' }] },
      { academic_progress: '[{"id":"e1","subjectName":"Maths"}]' },
    ],
    ['timestamp of a vehicle movement', 'vehicle_movements', { timestamp: 't' }, { timestamp_val: 't' }],
    ['the record field "Deleted" is the column _deleted', 'students', { Deleted: 1 }, { _deleted: 1 }],
    ['a club patron override', 'clubs', { staffInCharge: { id: 't9' } }, { patron_id: 't9' }],
    ['a policy order', 'policies', { order: 2 }, { sort_order: 2 }],
    [
      'a later field mapping to the same column wins',
      'students',
      { classId: 'a', class: { id: 'b' } },
      { class_id: 'b' },
    ],
    [
      'an equipment holder gives its kind',
      'equipment_assignments',
      { assignedTo: { id: 't1', model: 'Teacher' } },
      { assigned_to: '{"id":"t1","model":"Teacher"}', assigned_to_model: 'Teacher' },
    ],
    [
      'a maintenance ref gives the item columns',
      'maintenance_logs',
      { ref: { id: 99, model: 'Facility' } },
      { ref: '{"id":99,"model":"Facility"}', item_type: 'Facility', item_id: '99', item_type_ref: 'Facility' },
    ],
    [
      'a given item type reference is kept',
      'maintenance_logs',
      { ref: { id: 'r', model: 'Room' }, itemTypeRef: 'Hostel' },
      { ref: '{"id":"r","model":"Room"}', item_type: 'Room', item_id: 'r', item_type_ref: 'Hostel' },
    ],
    [
      'a disciplinary category is also its type',
      'disciplinary_records',
      { category: 'CONDUCT' },
      { category: 'CONDUCT', type: 'CONDUCT' },
    ],
    [
      'a field named like an Object method is an ordinary column',
      'students',
      { constructor: 'x' },
      { constructor: 'x' },
    ],
  ])('%s', (_name, table, record, row) => {
    expect(recordToRow(table, record)).toEqual(row);
  });

  // Overrides stand in for a copy of the record spread with them: the same row either way.
  it.each([
    [
      'an override takes its field’s place, so a later field to the same column still wins',
      'students',
      { classId: 'a', class: { id: 'b' } },
      { classId: 'c' },
      { class_id: 'b' },
    ],
    [
      'an override the record lacks comes after its fields and wins',
      'students',
      { class: { id: 'b' } },
      { classId: 'c' },
      { class_id: 'c' },
    ],
    [
      'overrides map like fields (a flag to 1 or 0)',
      'students',
      { id: 's1', updatedAt: 'old', isDirty: true },
      { updatedAt: 'new', isDirty: false },
      { id: 's1', updated_at: 'new', is_dirty: 0 },
    ],
    [
      'a table rule reads the override',
      'maintenance_logs',
      { ref: { id: 1, model: 'Room' } },
      { ref: { id: 2, model: 'Facility' } },
      { ref: '{"id":2,"model":"Facility"}', item_type: 'Facility', item_id: '2', item_type_ref: 'Facility' },
    ],
  ])('%s', (_name, table, record, overrides, row) => {
    expect(recordToRow(table, record, overrides)).toEqual(row);
    expect(recordToRow(table, record, overrides)).toEqual(recordToRow(table, { ...record, ...overrides }));
  });
});

describe('rowToRecord', () => {
  it('gives null for no row', () => {
    expect(rowToRecord('students', null)).toBeNull();
    expect(rowToRecord('students', undefined)).toBeNull();
  });

  it.each([
    ['a JSON column is parsed', 'students', { guardians: '[{"name":"A"}]' }, { guardians: [{ name: 'A' }] }],
    [
      'an empty JSON column is null',
      'students',
      { guardians: '', address: 0, notes: null },
      { guardians: null, address: null, notes: null },
    ],
    ['a JSON column that does not parse stays text', 'students', { guardians: 'not json' }, { guardians: 'not json' }],
    ['"true" in a plain column reads as true', 'students', { is_active: 'true' }, { isActive: true }],
    ['1 stays 1', 'students', { is_active: 1 }, { isActive: 1 }],
    [
      'a bracketed text that does not parse stays as it is',
      'events',
      { title: '[Draft] Sports day' },
      { title: '[Draft] Sports day' },
    ],
    ['an object-looking plain text is parsed', 'events', { title: '{"a":1}' }, { title: { a: 1 } }],
    [
      'bookkeeping columns come back as fields',
      'students',
      { is_dirty: 0, _deleted: 1, deleted_at: null },
      { isDirty: 0, Deleted: 1, deletedAt: null },
    ],
    ['a view JSON column is parsed', 'book_loans_with_details', { book: '{"id":"b1"}' }, { book: { id: 'b1' } }],
  ])('%s', (_name, table, row, record) => {
    expect(rowToRecord(table, row)).toEqual(record);
  });

  it('gives each term of a session its assessment and holiday lists', () => {
    const record = rowToRecord('sessions_with_terms', {
      id: 's1',
      terms: JSON.stringify([
        { id: 't1', cassIds: '["c1","c2"]', holidayIds: '["h1"]' },
        { id: 't2', cassIds: 'broken', holidayIds: 'broken' },
        { id: 't3', cassIds: ['c3'] },
        { id: 't4' },
      ]),
    });
    expect(record?.terms).toEqual([
      { id: 't1', cassIds: '["c1","c2"]', cass: ['c1', 'c2'], holidayIds: ['h1'] },
      { id: 't2', cassIds: 'broken', cass: [], holidayIds: [] },
      { id: 't3', cassIds: ['c3'], cass: ['c3'] },
      { id: 't4', cass: [] },
    ]);
  });
});

describe('stripServerOnlyFields', () => {
  it('removes fields that are never stored and keeps the rest', () => {
    const record = {
      id: 'a',
      password: 'p',
      __typename: 'Student',
      _deleted: 1,
      Deleted: 1,
      deletedAt: 'x',
      name: 'n',
    };
    expect(stripServerOnlyFields(record)).toEqual({ id: 'a', Deleted: 1, name: 'n' });
    expect(record.password).toBe('p'); // a copy, the caller's record is untouched
  });

  it.each([null, 'text', 5])('returns %s unchanged', (value) => {
    expect(stripServerOnlyFields(value)).toBe(value);
  });
});
