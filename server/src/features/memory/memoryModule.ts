import { MEMORY_KINDS, MEMORY_VISIBILITIES } from '@qen/contract';
import { requireIdentity, type Context } from '../../graphql/context.js';
import type { FeatureModule } from '../../graphql/feature.js';
import {
  deleteMemoryEntry,
  entryView,
  memoryAccess,
  memoryForItem,
  memoryTags,
  memoryThread,
  memoryThreads,
  pinMemoryEntry,
  saveMemoryEntry,
  searchEntries,
  setMemoryEntryVisibility,
  type MemoryAccess,
  type MemoryEntryData,
  type SaveMemoryEntryInput,
} from './memoryRecords.js';

const typeDefs = `
enum MemoryEntryKind { ${MEMORY_KINDS.map(([k]) => k).join(' ')} }
enum MemoryVisibility { ${MEMORY_VISIBILITIES.map(([v]) => v).join(' ')} }
type MemoryAccess { isAdmin: Boolean!, isLead: Boolean! }
type MemoryAuthor { model: String!, name: String! }
type MemoryLink { model: String!, id: ID!, label: String }
type MemoryVersion { at: DateTime!, byName: String, title: String!, body: String }
"What the school learnt, written by staff or collected from records the school closed."
type MemoryEntry {
  id: ID!, kind: MemoryEntryKind!, kindLabel: String!, title: String!, body: String, excerpt: String,
  tags: [String!]!, result: String, threadKey: String, collected: Boolean!, sourceModel: String,
  occurredAt: DateTime!, updatedAt: DateTime!, visibility: MemoryVisibility!, pinned: Boolean!, canEdit: Boolean!,
  author: MemoryAuthor!, links: [MemoryLink!]!, history: [MemoryVersion!]!
}
"A recurring problem and its entries, or what happened before about one record."
type MemoryThread { key: String, title: String!, note: String, entries: [MemoryEntry!]! }
type MemoryThreadSummary {
  key: String!, title: String!, count: Int!, occurrences: Int!, tried: Int!,
  firstAt: DateTime, lastAt: DateTime, latestResult: String
}
input MemoryAboutInput { model: String!, id: ID!, label: String }
"Author, excerpt, history and the thread of a changed entry are the server's; leads alone set visibility and pinned."
input SaveMemoryEntryInput {
  id: ID, kind: MemoryEntryKind!, title: String!, body: String, tags: [String!], result: String,
  visibility: MemoryVisibility, pinned: Boolean, about: MemoryAboutInput, threadKey: String
}
extend type Query {
  myMemoryAccess: MemoryAccess!
  memoryEntries(search: String, kind: MemoryEntryKind, tag: String, limit: Int): [MemoryEntry!]!
  memoryTags: [String!]!
  memoryThreads: [MemoryThreadSummary!]!
  memoryThread(key: String!): MemoryThread!
  memoryForItem(model: String!, id: ID!): MemoryThread!
}
extend type Mutation {
  saveMemoryEntry(input: SaveMemoryEntryInput!): MemoryEntry!
  deleteMemoryEntry(id: ID!): Boolean!
  pinMemoryEntry(id: ID!, pinned: Boolean!): MemoryEntry!
  setMemoryEntryVisibility(id: ID!, visibility: MemoryVisibility!): MemoryEntry!
}
`;

/** Every member of staff reaches School Memory; no permission key narrows it. */
function accessOf(ctx: Context): MemoryAccess {
  return memoryAccess(ctx.services.storage, requireIdentity(ctx));
}

/** Runs an operation with the caller's access and shows each entry it answers as the caller sees it. */
const withAccess =
  <A, R>(run: (ctx: Context, access: MemoryAccess, args: A) => R, view: (access: MemoryAccess, result: R) => unknown) =>
  (_: unknown, args: A, ctx: Context) => {
    const access = accessOf(ctx);
    return view(access, run(ctx, access, args));
  };

const asIs = <R>(_: MemoryAccess, result: R) => result;
const oneEntry = (access: MemoryAccess, entry: MemoryEntryData) => entryView(access, entry);
const entries = (access: MemoryAccess, list: MemoryEntryData[]) => list.map((e) => entryView(access, e));
const thread = (access: MemoryAccess, t: { entries: MemoryEntryData[] }) => ({
  ...t,
  entries: entries(access, t.entries),
});

export function memoryModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: {
        myMemoryAccess: withAccess((_ctx, access) => ({ isAdmin: access.isAdmin, isLead: access.isLead }), asIs),
        memoryEntries: withAccess(
          (ctx, access, args: Parameters<typeof searchEntries>[2]) => searchEntries(ctx.services.storage, access, args),
          entries,
        ),
        memoryTags: withAccess((ctx, access) => memoryTags(ctx.services.storage, access), asIs),
        memoryThreads: withAccess((ctx, access) => memoryThreads(ctx.services.storage, access), asIs),
        memoryThread: withAccess(
          (ctx, access, args: { key: string }) => memoryThread(ctx.services.storage, access, args.key),
          thread,
        ),
        memoryForItem: withAccess(
          (ctx, access, args: { model: string; id: string }) =>
            memoryForItem(ctx.services.storage, access, args.model, args.id),
          thread,
        ),
      },
      Mutation: {
        saveMemoryEntry: withAccess(
          (ctx, access, args: { input: SaveMemoryEntryInput }) =>
            saveMemoryEntry(ctx.services.storage, access, args.input),
          oneEntry,
        ),
        deleteMemoryEntry: withAccess(
          (ctx, access, args: { id: string }) => deleteMemoryEntry(ctx.services.storage, access, args.id),
          asIs,
        ),
        pinMemoryEntry: withAccess(
          (ctx, access, args: { id: string; pinned: boolean }) =>
            pinMemoryEntry(ctx.services.storage, access, args.id, args.pinned),
          oneEntry,
        ),
        setMemoryEntryVisibility: withAccess(
          (ctx, access, args: { id: string; visibility: string }) =>
            setMemoryEntryVisibility(ctx.services.storage, access, args.id, args.visibility),
          oneEntry,
        ),
      },
    },
  };
}
