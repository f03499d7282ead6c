type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

/** Parents' names; the first two have two children at the school. */
const PARENTS: ReadonlyArray<[string, string]> = [
  ['Comfort Udoh', 'MOTHER'],
  ['Emeka Chukwu', 'FATHER'],
  ['Hauwa Yusuf', 'MOTHER'],
  ['Kunle Adeleke', 'FATHER'],
  ['Ruth Danjuma', 'GUARDIAN'],
  ['Peter Afolabi', 'FATHER'],
];

/** Two requests from the parent app that wait for the administrator. */
const REQUESTS: ReadonlyArray<[number, string]> = [
  [2, 'MOTHER'],
  [4, 'GUARDIAN'],
];

export interface DemoParents {
  parentIds: string[];
  /** The requests waiting for review, in the order above. */
  pendingLinkIds: string[];
}

/**
 * Six parent accounts of the school (without a password: nobody signs in as them here), their
 * approved links to the students they are parents of, and two pending requests for another child.
 */
export function seedDemoParents(put: Put, studentIds: readonly string[], at: string): DemoParents {
  // Children spread over the sections, away from the first students other demo data uses most.
  let next = 3;
  const child = () => {
    const id = studentIds[next % studentIds.length];
    next += 17;
    return id;
  };
  const parentIds = PARENTS.map(([name], i) =>
    put('parents', {
      name,
      email: `${name.toLowerCase().replace(/\s+/g, '.')}@parents.example.test`,
      phone: `0803000${String(1000 + i)}`,
      status: 'ACTIVE',
    }),
  );
  const link = (parent: number, relationship: string, status: 'ACTIVE' | 'PENDING') =>
    put('parent_student_links', {
      parentId: parentIds[parent],
      studentId: child(),
      relationship,
      status,
      verifiedAt: status === 'ACTIVE' ? at : null,
      rejectionReason: null,
    });
  PARENTS.forEach(([, relationship], i) => {
    link(i, relationship, 'ACTIVE');
    if (i < 2) link(i, relationship, 'ACTIVE');
  });
  const pendingLinkIds = REQUESTS.map(([parent, relationship]) => link(parent, relationship, 'PENDING'));
  return { parentIds, pendingLinkIds };
}
