import { isDocumentNode } from '@apollo/client/utilities';
import { validate, type DocumentNode } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as availability from '../../../web/features/timetable/api/availability';
import * as classTimetable from '../../../web/features/timetable/api/classTimetable';
import * as documents from '../../../web/features/timetable/api/modifyTimetableConstraints';
import * as teacherSchedule from '../../../web/features/timetable/api/teacherSchedule';

describe('fixed-period operations', () => {
  const { schema } = buildAppSchema();
  it.each(Object.entries(documents).filter(([name]) => name.startsWith('MODIFY_')))(
    '%s is one the school server answers',
    (_, document) => {
      expect(validate(schema, document as Parameters<typeof validate>[1]).map((error) => error.message)).toEqual([]);
    },
  );
});

describe.each([
  ['class timetable', classTimetable],
  ['availability', availability],
  ['teacher schedule and teaching load', teacherSchedule],
])('%s operations', (_, area) => {
  const { schema } = buildAppSchema();
  const sent = Object.entries(area).filter((entry): entry is [string, DocumentNode] => isDocumentNode(entry[1]));
  it.each(sent)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document).map((error) => error.message)).toEqual([]);
  });
});
