/** A route's own error element: a line of text in place of the page, the frame around it kept. */
export function RouteErrorText({ text }: { text: string }) {
  return <p role="alert">{text}</p>;
}
