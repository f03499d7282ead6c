/** A note's attached file from the server. */
import { gql, type ApolloClient, type TypedDocumentNode } from '@apollo/client';

export interface LessonNoteFileData {
  base64: string;
  filename?: string | null;
  mimeType?: string | null;
}

export const LESSON_NOTE_FILE: TypedDocumentNode<{ lessonNoteFile: LessonNoteFileData | null }, { id: string }> = gql`
  query LessonNoteFile($id: ID!) {
    lessonNoteFile(id: $id) {
      base64
      filename
      mimeType
    }
  }
`;

export const FILE_NOT_FETCHED = "The file couldn't be fetched.";

/** Runs `LessonNoteFile` for a note; throws when the answer carries no file. */
export async function fetchLessonNoteFile(client: ApolloClient<object>, id: string): Promise<LessonNoteFileData> {
  const { data } = await client.query({ query: LESSON_NOTE_FILE, variables: { id }, fetchPolicy: 'network-only' });
  const file = data?.lessonNoteFile;
  if (!file || typeof file.base64 !== 'string' || !file.base64) throw new Error(FILE_NOT_FETCHED);
  return file;
}
