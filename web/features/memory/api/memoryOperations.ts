/** The School Memory operations: entries, recurring problems and what happened before about a record. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { MemoryEntryKind, MemoryVisibility } from '@qen/contract';

export interface MemoryLink {
  model: string;
  id: string;
  label?: string | null;
}

export interface MemoryVersion {
  at: string;
  byName?: string | null;
  title: string;
  body?: string | null;
}

export interface MemoryEntryView {
  id: string;
  kind: MemoryEntryKind;
  kindLabel: string;
  title: string;
  body?: string | null;
  excerpt?: string | null;
  tags: string[];
  result?: string | null;
  threadKey?: string | null;
  collected: boolean;
  sourceModel?: string | null;
  occurredAt: string;
  updatedAt: string;
  visibility: MemoryVisibility;
  pinned: boolean;
  canEdit: boolean;
  author: { model: string; name: string };
  links: MemoryLink[];
  history: MemoryVersion[];
}

export interface MemoryThread {
  key?: string | null;
  title: string;
  note?: string | null;
  entries: MemoryEntryView[];
}

export interface MemoryThreadSummary {
  key: string;
  title: string;
  count: number;
  occurrences: number;
  tried: number;
  firstAt?: string | null;
  lastAt?: string | null;
  latestResult?: string | null;
}

export interface MemoryAccess {
  isAdmin: boolean;
  isLead: boolean;
}

export interface SaveMemoryEntryInput {
  id: string | null;
  kind: MemoryEntryKind;
  title: string;
  body: string;
  tags: string[];
  result: string | null;
  visibility?: MemoryVisibility;
  about?: MemoryLink;
  threadKey?: string;
}

export interface MemoryEntriesVariables {
  search: string | null;
  kind: MemoryEntryKind | null;
  tag: string | null;
  limit: number;
}

const MEMORY_ENTRY_FIELDS = gql`
  fragment MemoryEntryFields on MemoryEntry {
    id
    kind
    kindLabel
    title
    body
    excerpt
    tags
    result
    threadKey
    collected
    sourceModel
    occurredAt
    updatedAt
    visibility
    pinned
    canEdit
    author {
      model
      name
    }
    links {
      model
      id
      label
    }
    history {
      at
      byName
      title
      body
    }
  }
`;

const MEMORY_THREAD_FIELDS = gql`
  fragment MemoryThreadFields on MemoryThread {
    key
    title
    note
    entries {
      ...MemoryEntryFields
    }
  }
  ${MEMORY_ENTRY_FIELDS}
`;

export const MY_MEMORY_ACCESS: TypedDocumentNode<{ myMemoryAccess: MemoryAccess }> = gql`
  query MyMemoryAccess {
    myMemoryAccess {
      isAdmin
      isLead
    }
  }
`;

export const MEMORY_ENTRIES: TypedDocumentNode<{ memoryEntries: MemoryEntryView[] }, MemoryEntriesVariables> = gql`
  query MemoryEntries($search: String, $kind: MemoryEntryKind, $tag: String, $limit: Int) {
    memoryEntries(search: $search, kind: $kind, tag: $tag, limit: $limit) {
      ...MemoryEntryFields
    }
  }
  ${MEMORY_ENTRY_FIELDS}
`;

export const MEMORY_TAGS: TypedDocumentNode<{ memoryTags: string[] }> = gql`
  query MemoryTags {
    memoryTags
  }
`;

export const MEMORY_THREADS: TypedDocumentNode<{ memoryThreads: MemoryThreadSummary[] }> = gql`
  query MemoryThreads {
    memoryThreads {
      key
      title
      count
      occurrences
      tried
      firstAt
      lastAt
      latestResult
    }
  }
`;

export const MEMORY_THREAD: TypedDocumentNode<{ memoryThread: MemoryThread }, { key: string }> = gql`
  query MemoryThread($key: String!) {
    memoryThread(key: $key) {
      ...MemoryThreadFields
    }
  }
  ${MEMORY_THREAD_FIELDS}
`;

export const MEMORY_FOR_ITEM: TypedDocumentNode<{ memoryForItem: MemoryThread }, { model: string; id: string }> = gql`
  query MemoryForItem($model: String!, $id: ID!) {
    memoryForItem(model: $model, id: $id) {
      ...MemoryThreadFields
    }
  }
  ${MEMORY_THREAD_FIELDS}
`;

export const SAVE_MEMORY_ENTRY: TypedDocumentNode<
  { saveMemoryEntry: MemoryEntryView },
  { input: SaveMemoryEntryInput }
> = gql`
  mutation SaveMemoryEntry($input: SaveMemoryEntryInput!) {
    saveMemoryEntry(input: $input) {
      ...MemoryEntryFields
    }
  }
  ${MEMORY_ENTRY_FIELDS}
`;

export const DELETE_MEMORY_ENTRY: TypedDocumentNode<{ deleteMemoryEntry: boolean }, { id: string }> = gql`
  mutation DeleteMemoryEntry($id: ID!) {
    deleteMemoryEntry(id: $id)
  }
`;

export const PIN_MEMORY_ENTRY: TypedDocumentNode<{ pinMemoryEntry: MemoryEntryView }, { id: string; pinned: boolean }> =
  gql`
    mutation PinMemoryEntry($id: ID!, $pinned: Boolean!) {
      pinMemoryEntry(id: $id, pinned: $pinned) {
        ...MemoryEntryFields
      }
    }
    ${MEMORY_ENTRY_FIELDS}
  `;

export const SET_MEMORY_ENTRY_VISIBILITY: TypedDocumentNode<
  { setMemoryEntryVisibility: MemoryEntryView },
  { id: string; visibility: MemoryVisibility }
> = gql`
  mutation SetMemoryEntryVisibility($id: ID!, $visibility: MemoryVisibility!) {
    setMemoryEntryVisibility(id: $id, visibility: $visibility) {
      ...MemoryEntryFields
    }
  }
  ${MEMORY_ENTRY_FIELDS}
`;
