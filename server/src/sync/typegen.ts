import { SELECTIONS } from './selections.js';

/** A parsed selection: field name → nested selection, or null for a leaf. */
export type SelectionTree = Map<string, SelectionTree | null>;

/** Object fields that hold a list of objects, whatever record they sit in... */
const LIST_FIELDS = new Set([
  'academicGoals',
  'academicProgress',
  'aiAnswers',
  'aiCriteria',
  'allowedClasses',
  'allowedStudents',
  'assessmentDetails',
  'assessments',
  'assignedEquipment',
  'assistantWardens',
  'attendees',
  'availability',
  'categories',
  'comments',
  'constraints',
  'documents',
  'duesByTerm',
  'events',
  'excludedStudents',
  'extracurriculars',
  'facilityAvailability',
  'feeTypes',
  'feedback',
  'fixedBookings',
  'fixedSchedules',
  'flags',
  'gradeTrends',
  'guardians',
  'holidays',
  'invigilators',
  'items',
  'keyPoints',
  'leadershipTeam',
  'lessonWindows',
  'maintenanceLogs',
  'members',
  'membership',
  'modificationHistory',
  'nominees',
  'options',
  'performanceReviews',
  'periods',
  'policies',
  'qualifications',
  'questions',
  'recentGrades',
  'redemptions',
  'resources',
  'responses',
  'sections',
  'studentOverrides',
  'subjectAssignments',
  'subjectGradeTrends',
  'subjects',
  'submittedAnswers',
  'subordinates',
  'temporarySchedules',
  'terms',
  'timesWindows',
  'trends',
  'types',
  'voteRecords',
  'classes',
]);

/** ...except where one record uses the same name differently (type path → is it a list). */
const LIST_OVERRIDES: Record<string, boolean> = {
  'Teacher.availability': false,
  'Student.documents': false,
  'MidTermReport.academicProgress.assessments': false,
  'Term.cass': true,
  'Session.terms.cass': true,
  'MidTermReport.academicProgress.cass': true,
  'TerminalReport.grades': true,
  'Question.grades': true,
  'TerminalReport.term.cass': true,
  'TerminalReport.disciplinaryRecords': true,
  'VoteSession.result': true,
};

/** Parses "a, b {c, d {e}}" into a tree. Throws on unbalanced braces (a programming error). */
export function parseSelection(text: string): SelectionTree {
  const tokens = text.match(/[A-Za-z_][A-Za-z0-9_]*|[{}]/g) ?? [];
  let pos = 0;
  const parseLevel = (): SelectionTree => {
    const tree: SelectionTree = new Map();
    while (pos < tokens.length && tokens[pos] !== '}') {
      const name = tokens[pos++];
      if (name === '{') throw new Error(`selection: unexpected "{" in ${text}`);
      if (tokens[pos] === '{') {
        pos++;
        tree.set(name, mergeTrees(tree.get(name) ?? null, parseLevel()));
        if (tokens[pos++] !== '}') throw new Error(`selection: missing "}" in ${text}`);
      } else if (!tree.has(name)) {
        tree.set(name, null);
      }
    }
    return tree;
  };
  const tree = parseLevel();
  if (pos !== tokens.length) throw new Error(`selection: stray "}" in ${text}`);
  return tree;
}

/** Union of two selections; a field selected as an object anywhere stays an object. */
export function mergeTrees(a: SelectionTree | null, b: SelectionTree | null): SelectionTree | null {
  if (!a) return b;
  if (!b) return a;
  const out: SelectionTree = new Map(a);
  for (const [k, v] of b) out.set(k, out.has(k) ? mergeTrees(out.get(k)!, v) : v);
  return out;
}

/** How one object field of a generated type is typed. */
export interface FieldShape {
  list: boolean;
  typeName: string;
}

/**
 * SDL for a record type and its nested object types. Nested types are named after their path
 * (`Exam_settings_timing`), so every `__typename` is stable and no two paths share a type.
 * Every field is nullable: a resolver error nulls only its field.
 */
export function recordTypeSDL(typeName: string, tree: SelectionTree, out: string[] = []): string[] {
  const fields: string[] = [];
  for (const [name, sub] of tree) {
    if (!sub) {
      fields.push(`  ${name}: JSON`);
      continue;
    }
    const nestedName = `${typeName}_${name}`;
    recordTypeSDL(nestedName, sub, out);
    fields.push(`  ${name}: ${isListField(typeName, name) ? `[${nestedName}]` : nestedName}`);
  }
  out.push(`type ${typeName} {\n${fields.join('\n')}\n}`);
  return out;
}

function isListField(typeName: string, field: string): boolean {
  const path = `${typeName.replace(/_/g, '.')}.${field}`;
  return LIST_OVERRIDES[path] ?? LIST_FIELDS.has(field);
}

/** Fields every record type has, so tombstones and bookkeeping can always be selected. */
const BASE_FIELDS = 'id, updatedAt, createdAt, _deleted, deletedAt, tempId';

/**
 * Selections of the few stores that no page document selects fields of, and fields that only an
 * operation's answer carries (a student's section with its letter and class level).
 */
const EXTRA_SELECTIONS: Record<string, string> = {
  assets: 'name, school {id}',
  staff: 'email, role, firstName, lastName, school {id}',
  students: 'class {id, section, class {id, name, class, year}}',
  class_sections: 'class {id, name, status}',
};

/** The merged selection tree of a collection: every field any document selects on it. */
export function collectionTree(collection: string): SelectionTree {
  let tree = parseSelection(BASE_FIELDS);
  for (const text of SELECTIONS[collection] ?? []) tree = mergeTrees(tree, parseSelection(text))!;
  if (EXTRA_SELECTIONS[collection]) tree = mergeTrees(tree, parseSelection(EXTRA_SELECTIONS[collection]))!;
  return tree;
}
