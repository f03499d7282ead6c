import type { Context } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { StoredRecord } from '../../storage/db.js';
import type { PushRule } from '../../sync/pushRules.js';
import { markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { requirePermission } from '../permissions/index.js';
import {
  addCategory,
  readCategories,
  renameCategory,
  reorderCategories,
  setCategoryVisibility,
  type PolicyCategory,
} from './policyCategories.js';

const POLICY_FIELDS = `category: String!, title: String!, contentType: String!, bodyHtml: String, pdfUrl: String,
  pdfFileName: String, isPublished: Boolean, order: Int`;

const typeDefs = `
"A category policies are filed under; its name is the key policies refer to it by."
type PolicyCategory { name: String!, isVisible: Boolean!, order: Int! }
input CreatePolicyInput { ${POLICY_FIELDS} }
input UpdatePolicyInput { id: ID!, ${POLICY_FIELDS} }
input AddPolicyCategoryInput { name: String! }
input RenamePolicyCategoryInput { oldName: String!, newName: String! }
input ReorderPolicyCategoriesInput { names: [String!]! }
type DeletePolicyResult { success: Boolean!, message: String, id: ID }
extend type Query {
  policyCategories(includeHidden: Boolean): [PolicyCategory!]!
}
extend type Mutation {
  createPolicy(input: CreatePolicyInput!): Policy!
  updatePolicy(input: UpdatePolicyInput!): Policy!
  deletePolicy(id: ID!): DeletePolicyResult!
  addPolicyCategory(input: AddPolicyCategoryInput!): [PolicyCategory!]!
  renamePolicyCategory(input: RenamePolicyCategoryInput!): [PolicyCategory!]!
  setPolicyCategoryVisibility(name: String!, isVisible: Boolean!): [PolicyCategory!]!
  reorderPolicyCategories(input: ReorderPolicyCategoriesInput!): [PolicyCategory!]!
}
`;

const COLLECTION = 'policies';

/** What an administrator may set of a policy; the school, the author and the ids are the server's. */
export const POLICY_WRITABLE = [
  'title',
  'category',
  'contentType',
  'bodyHtml',
  'pdfUrl',
  'pdfFileName',
  'isPublished',
  'order',
] as const;

interface PolicyInput {
  category: string;
  title: string;
  contentType: string;
  bodyHtml?: string | null;
  pdfUrl?: string | null;
  pdfFileName?: string | null;
  isPublished?: boolean | null;
  order?: number | null;
}

// No staff permission opens policies: the administrator alone passes.
const administrator = (ctx: Context) => requirePermission(ctx, []);

/** The stored fields of a policy from its input, checked: the content its type needs, the rest null. */
function policyValues(ctx: Context, schoolId: string, input: PolicyInput): Record<string, unknown> {
  const title = String(input.title ?? '').trim();
  if (!title) throw badInput('A policy needs a title.');
  const category = String(input.category ?? '').trim();
  if (!readCategories(ctx.services.storage, schoolId).some((c) => c.name === category))
    throw badInput('Choose one of the school’s policy categories.');
  const contentType = input.contentType;
  if (contentType !== 'TEXT' && contentType !== 'PDF') throw badInput('Content type must be TEXT or PDF.');
  const isText = contentType === 'TEXT';
  const bodyHtml = isText ? String(input.bodyHtml ?? '') : null;
  if (isText && !bodyHtml!.trim()) throw badInput('A rich-text policy needs its text.');
  const pdfUrl = isText ? null : String(input.pdfUrl ?? '').trim();
  if (!isText && !pdfUrl) throw badInput('A PDF policy needs its uploaded file.');
  return {
    title,
    category,
    contentType,
    bodyHtml,
    pdfUrl,
    pdfFileName: isText ? null : (input.pdfFileName ?? null),
    isPublished: input.isPublished !== false,
    order: Number.isInteger(input.order) ? input.order : 0,
  };
}

const answer = (record: StoredRecord) => ({ ...record.data, id: record.id });

function ownPolicy(ctx: Context, schoolId: string, id: string): StoredRecord {
  const policy = ctx.services.storage.getRecord(COLLECTION, id);
  if (!policy || policy.deleted || policy.schoolId !== schoolId) throw notFound('Policy not found.');
  return policy;
}

function createPolicy(_: unknown, { input }: { input: PolicyInput }, ctx: Context) {
  const { schoolId, userId } = administrator(ctx);
  const values = policyValues(ctx, schoolId, input);
  const saved = saveDocument(ctx.services, {
    collection: COLLECTION,
    schoolId,
    data: { ...values, school: schoolId, createdBy: { id: userId, model: 'School' } },
  });
  return answer(saved);
}

function updatePolicy(_: unknown, { input }: { input: PolicyInput & { id: string } }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const stored = ownPolicy(ctx, schoolId, input.id);
  const saved = saveDocument(ctx.services, {
    collection: COLLECTION,
    schoolId,
    id: stored.id,
    data: { ...stored.data, ...policyValues(ctx, schoolId, input) },
  });
  return answer(saved);
}

function deletePolicy(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const { storage, bus } = ctx.services;
  storage.transaction(() => markDeleted(storage, ownPolicy(ctx, schoolId, id)));
  bus.publish({ schoolId, collections: [COLLECTION] });
  return { success: true, message: 'Policy removed', id };
}

function policyCategories(_: unknown, { includeHidden }: { includeHidden?: boolean | null }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const all = readCategories(ctx.services.storage, schoolId);
  return includeHidden === false ? all.filter((c) => c.isVisible) : all;
}

/** Runs a change to the school's categories; a refusal is the user's own input, told as it is. */
function changeCategories(ctx: Context, change: (schoolId: string) => PolicyCategory[]): PolicyCategory[] {
  const { schoolId } = administrator(ctx);
  try {
    return change(schoolId);
  } catch (err) {
    if (err instanceof RangeError) throw badInput(err.message);
    throw err;
  }
}

/** Gives every live policy of the school filed under `oldName` the new name. */
function refilePolicies(ctx: Context, schoolId: string, oldName: string, newName: string): void {
  const { storage } = ctx.services;
  const filed = storage.listLive({
    collection: COLLECTION,
    schoolId,
    where: [{ paths: ['$.category'], value: oldName }],
    offset: 0,
    limit: Number.MAX_SAFE_INTEGER,
  }).items;
  for (const policy of filed) {
    saveDocument(ctx.services, {
      collection: COLLECTION,
      schoolId,
      id: policy.id,
      data: { ...policy.data, category: newName },
    });
  }
}

const policyPushRule: PushRule = {
  fields: {
    admin: { writable: [...POLICY_WRITABLE] },
    teacher: { writable: [] },
    'non-teaching-staff': { writable: [] },
  },
  validate: ({ identity }) => (identity.role === 'admin' ? null : 'Only the administrator files policies.'),
};

/** The school's policies and the categories they are filed under. */
export function policiesModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { policyCategories },
      Mutation: {
        createPolicy,
        updatePolicy,
        deletePolicy,
        addPolicyCategory: (_: unknown, { input }: { input: { name: string } }, ctx: Context) =>
          changeCategories(ctx, (schoolId) => addCategory(ctx.services.storage, schoolId, input.name)),
        renamePolicyCategory: (_: unknown, { input }: { input: { oldName: string; newName: string } }, ctx: Context) =>
          changeCategories(ctx, (schoolId) =>
            ctx.services.storage.transaction(() => {
              const list = renameCategory(ctx.services.storage, schoolId, input.oldName, input.newName);
              refilePolicies(ctx, schoolId, input.oldName, input.newName.trim());
              return list;
            }),
          ),
        setPolicyCategoryVisibility: (_: unknown, args: { name: string; isVisible: boolean }, ctx: Context) =>
          changeCategories(ctx, (schoolId) =>
            setCategoryVisibility(ctx.services.storage, schoolId, args.name, args.isVisible),
          ),
        reorderPolicyCategories: (_: unknown, { input }: { input: { names: string[] } }, ctx: Context) =>
          changeCategories(ctx, (schoolId) => reorderCategories(ctx.services.storage, schoolId, input.names)),
      },
    },
    pushRules: { policies: policyPushRule },
  };
}
