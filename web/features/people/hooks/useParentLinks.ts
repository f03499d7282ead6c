import { useApolloClient, useQuery } from '@apollo/client';
import { useMemo, useState } from 'react';
import {
  CREATE_PARENT,
  CREATE_PARENT_STUDENT_LINK,
  GET_PARENT_STUDENT_LINKS,
  GET_PARENTS,
  REJECT_PARENT_STUDENT_LINK,
  VERIFY_PARENT_STUDENT_LINK,
} from '../api/parentLinks';
import {
  pendingOf,
  rejectVariables,
  shownLink,
  type NewParentFields,
  type ParentStudentLink,
  type ParentSummary,
  type Relationship,
} from '../utils/parentLinks';

/** The parents page's data: the school's parents and links, and the operations on them. */
export function useParentLinks() {
  const client = useApolloClient();
  const parentsQuery = useQuery<{ parents: ParentSummary[] }>(GET_PARENTS, {
    variables: { search: '' },
    fetchPolicy: 'cache-and-network',
  });
  const linksQuery = useQuery<{ parentStudentLinks: ParentStudentLink[] }>(GET_PARENT_STUDENT_LINKS, {
    fetchPolicy: 'cache-and-network',
  });
  const [creatingParent, setCreatingParent] = useState(false);
  const [creatingLink, setCreatingLink] = useState(false);
  const [busyId, setBusyId] = useState<string | null>(null);

  const parents = useMemo(() => parentsQuery.data?.parents ?? [], [parentsQuery.data]);
  const links = useMemo(
    () => (linksQuery.data?.parentStudentLinks ?? []).map((link) => shownLink(link, parents)),
    [linksQuery.data, parents],
  );
  const refetchLinks = () => linksQuery.refetch().catch(() => undefined);

  const createParent = async (input: NewParentFields): Promise<ParentSummary> => {
    setCreatingParent(true);
    try {
      const answer = await client.mutate<{ createParent: ParentSummary }>({
        mutation: CREATE_PARENT,
        variables: { input },
      });
      await parentsQuery.refetch().catch(() => undefined);
      return answer.data!.createParent;
    } finally {
      setCreatingParent(false);
    }
  };

  const createLink = async (parentId: string, studentId: string, relationship: Relationship) => {
    setCreatingLink(true);
    try {
      await client.mutate({ mutation: CREATE_PARENT_STUDENT_LINK, variables: { parentId, studentId, relationship } });
      await refetchLinks();
    } finally {
      setCreatingLink(false);
    }
  };

  const decide = async (linkId: string, mutate: () => Promise<unknown>) => {
    setBusyId(linkId);
    try {
      await mutate();
      await refetchLinks();
    } finally {
      setBusyId(null);
    }
  };
  const verifyLink = (linkId: string) =>
    decide(linkId, () => client.mutate({ mutation: VERIFY_PARENT_STUDENT_LINK, variables: { linkId } }));
  const rejectLink = (linkId: string, reason: string) =>
    decide(linkId, () =>
      client.mutate({ mutation: REJECT_PARENT_STUDENT_LINK, variables: rejectVariables(linkId, reason) }),
    );

  return {
    parents,
    links,
    pendingLinks: pendingOf(links),
    loadingLinks: linksQuery.loading,
    createParent,
    createLink,
    verifyLink,
    rejectLink,
    creatingParent,
    creatingLink,
    busyId,
  };
}
