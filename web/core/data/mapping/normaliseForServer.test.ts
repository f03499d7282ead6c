import { expect, it } from 'vitest';
import { normaliseForServer } from './normaliseForServer';

it.each([
  ['a local reference is renamed', { id: '1', studentId: 's' }, { id: '1', student: 's' }],
  ['the server name wins over the local one', { schoolId: 'a', school: 'b' }, { school: 'b' }],
  ['an unlisted reference is renamed too', { wardId: 'w' }, { ward: 'w' }],
  ['an unlisted reference next to its server name stays', { wardId: 'w', ward: 'x' }, { wardId: 'w', ward: 'x' }],
  ['id stays', { id: 'x' }, { id: 'x' }],
  ['a bare "Id" field stays', { Id: 'x' }, { Id: 'x' }],
  ['classTeacherId becomes classTeacher', { classTeacherId: 't' }, { classTeacher: 't' }],
  ['nested values are not walked', { meta: { studentId: 's' } }, { meta: { studentId: 's' } }],
  ['other fields are copied', { firstName: 'A', amount: 5 }, { firstName: 'A', amount: 5 }],
])('%s', (_name, record, expected) => {
  expect(normaliseForServer(record)).toEqual(expected);
});

it.each([
  ['students', { id: '1', studentId: 'dmc/001', classId: 'c' }, { id: '1', studentId: 'dmc/001', class: 'c' }],
  ['teachers', { teacherId: 'T-7', schoolId: 's' }, { teacherId: 'T-7', school: 's' }],
  ['non_teaching_staff', { staffId: 'S-2' }, { staffId: 'S-2' }],
  ['payments', { studentId: 's1' }, { student: 's1' }], // elsewhere it names the student
])("keeps a record's own number in %s", (store, record, expected) => {
  expect(normaliseForServer(record, store)).toEqual(expected);
});

it.each([null, 'text', 7, ['a']])('returns %j unchanged', (value) => {
  expect(normaliseForServer(value)).toBe(value);
});
